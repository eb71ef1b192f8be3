#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3, the Standalone, the renderer, the test
# programs and the engine benchmark with MinGW-w64, signs what ships when a
# certificate is given (BRUMORA_SIGN_CERT, BRUMORA_SIGN_PASSWORD_FILE: see
# scripts/sign-windows.sh), then packs the release zip (the VST3 bundle,
# brumora-render.exe and the manual) and the setup program.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")
# A password in the environment would reach every compiler and test this starts.
[ -z "${BRUMORA_SIGN_PASSWORD+set}" ] || { echo "build-windows: BRUMORA_SIGN_PASSWORD is not read; put the password in a file and name the file in BRUMORA_SIGN_PASSWORD_FILE" >&2; exit 1; }
version=$(bash scripts/project-version.sh)

bash scripts/mingw-deps.sh "$build_dir"

echo "build-windows: configuring $build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw/toolchain-x86_64-w64-mingw32.cmake" \
    -DBRUMORA_MINGW_SYSROOT="$build_dir/mingw-sysroot" \
    -DBRUMORA_BUILD_BENCHMARKS=ON >/dev/null

echo "build-windows: compiling"
cmake --build "$build_dir" --parallel "$(nproc)"

artefacts="$build_dir/Brumora_artefacts/Release"
shipped=("$artefacts/VST3/Brumora.vst3/Contents/x86_64-win/Brumora.vst3" "$artefacts/Standalone/Brumora.exe"
         "$build_dir/brumora-render.exe" "$build_dir/brumora-program-folder.exe" "$build_dir/brumora-preset-folder.exe")
if [ -n "${BRUMORA_SIGN_CERT:-}" ]; then
    echo "build-windows: signing the plug-in, the programs and the setup program with $BRUMORA_SIGN_CERT"
    bash scripts/sign-windows.sh "${shipped[@]}"
else
    echo "build-windows: no BRUMORA_SIGN_CERT: nothing is signed (scripts/sign-windows.sh says how to sign)"
fi

echo "build-windows: packing the release zip"
zip_file="$build_dir/Brumora-$version-windows-x64-vst3.zip"
rm -f "$zip_file"
(cd "$artefacts/VST3" && zip -qr "$zip_file" Brumora.vst3)
zip -qj "$zip_file" "$build_dir/brumora-render.exe"
# The manual beside them, under the name the setup program gives it.
manual_dir=$(mktemp -d)
cp docs/manual.html "$manual_dir/Brumora manual.html"
zip -qj "$zip_file" "$manual_dir/Brumora manual.html"
rm -rf "$manual_dir"
echo "build-windows: $zip_file"

# The setup program, beside the zip.
WINDOWS_BUILD_DIR="$build_dir" BRUMORA_SIGN_NOTICE_GIVEN=1 bash scripts/build-installer.sh
