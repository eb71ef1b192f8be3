#!/usr/bin/env bash
# Cross-builds the Windows x64 VST3, the Standalone, the test programs and the
# engine benchmark with MinGW-w64, then zips the VST3 bundle as the release
# artefact.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")

bash scripts/mingw-deps.sh "$build_dir"

echo "build-windows: configuring $build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw/toolchain-x86_64-w64-mingw32.cmake" \
    -DBRUMORA_MINGW_SYSROOT="$build_dir/mingw-sysroot" \
    -DBRUMORA_BUILD_BENCHMARKS=ON >/dev/null

echo "build-windows: compiling"
cmake --build "$build_dir" --parallel "$(nproc)"

echo "build-windows: packing the release zip"
artefacts="$build_dir/Brumora_artefacts/Release"
rm -f "$build_dir/Brumora-1.0.0-windows-x64-vst3.zip"
(cd "$artefacts/VST3" && zip -qr "$build_dir/Brumora-1.0.0-windows-x64-vst3.zip" Brumora.vst3)
echo "build-windows: $build_dir/Brumora-1.0.0-windows-x64-vst3.zip"

# The setup program, beside the zip.
WINDOWS_BUILD_DIR="$build_dir" bash scripts/build-installer.sh
