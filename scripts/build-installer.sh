#!/usr/bin/env bash
# Builds the Windows x64 setup program with NSIS from a finished Windows build:
# Brumora-<version>-windows-x64-setup.exe, beside the release zip. With a
# certificate (BRUMORA_SIGN_CERT and BRUMORA_SIGN_PASSWORD_FILE, see
# scripts/sign-windows.sh) makensis signs the uninstaller and the setup program
# as it writes them.
#   WINDOWS_BUILD_DIR  the Windows build (default build-windows)
#   INSTALLER_DIR      where the setup program goes (default: the build)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")
[ -z "${BRUMORA_SIGN_PASSWORD+set}" ] || { echo "build-installer: BRUMORA_SIGN_PASSWORD is not read; put the password in a file and name the file in BRUMORA_SIGN_PASSWORD_FILE" >&2; exit 1; }
out_dir=$(realpath -m "${INSTALLER_DIR:-$build_dir}")
artefacts="$build_dir/Brumora_artefacts/Release"
version=$(bash scripts/project-version.sh)
installer="$out_dir/Brumora-$version-windows-x64-setup.exe"

command -v makensis >/dev/null || { echo "build-installer: makensis missing (run scripts/setup.sh)" >&2; exit 1; }
for artefact in "$artefacts/VST3/Brumora.vst3/Contents/x86_64-win/Brumora.vst3" "$artefacts/Standalone/Brumora.exe" \
                "$build_dir/brumora-render.exe" "$build_dir/brumora-program-folder.exe" "$build_dir/brumora-preset-folder.exe"; do
    [ -f "$artefact" ] || { echo "build-installer: $artefact missing (run scripts/build-windows.sh)" >&2; exit 1; }
done

signing=()
if [ -n "${BRUMORA_SIGN_CERT:-}" ]; then
    signing=(-DSIGN_COMMAND="bash \"$PWD/scripts/sign-windows.sh\"")
    echo "build-installer: the uninstaller and the setup program are signed with $BRUMORA_SIGN_CERT"
elif [ -z "${BRUMORA_SIGN_NOTICE_GIVEN:-}" ]; then
    echo "build-installer: no BRUMORA_SIGN_CERT: the setup program is not signed"
fi

echo "build-installer: writing $installer"
mkdir -p "$out_dir"
rm -f "$installer"
# -V2: warnings and errors only; -WX: a warning is an error.
makensis -V2 -WX -NOCD \
    -DVERSION="$version" \
    -DVST3_DIR="$artefacts/VST3/Brumora.vst3" \
    -DSTANDALONE="$artefacts/Standalone/Brumora.exe" \
    -DRENDERER="$build_dir/brumora-render.exe" \
    -DPROGRAM_FOLDER_TOOL="$build_dir/brumora-program-folder.exe" \
    -DPRESET_FOLDER_TOOL="$build_dir/brumora-preset-folder.exe" \
    -DOUTFILE="$installer" \
    "${signing[@]}" \
    packaging/windows/Brumora.nsi
echo "build-installer: $installer"
