#!/usr/bin/env bash
# Builds the Windows x64 setup program with NSIS from a finished Windows build:
# Brumora-<version>-windows-x64-setup.exe, beside the release zip.
#   WINDOWS_BUILD_DIR  the Windows build (default build-windows)
#   INSTALLER_DIR      where the setup program goes (default: the build)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")
out_dir=$(realpath -m "${INSTALLER_DIR:-$build_dir}")
artefacts="$build_dir/Brumora_artefacts/Release"
version=$(bash scripts/project-version.sh)
installer="$out_dir/Brumora-$version-windows-x64-setup.exe"

command -v makensis >/dev/null || { echo "build-installer: makensis missing (run scripts/setup.sh)" >&2; exit 1; }
for artefact in "$artefacts/VST3/Brumora.vst3/Contents/x86_64-win/Brumora.vst3" "$artefacts/Standalone/Brumora.exe"; do
    [ -f "$artefact" ] || { echo "build-installer: $artefact missing (run scripts/build-windows.sh)" >&2; exit 1; }
done

echo "build-installer: writing $installer"
mkdir -p "$out_dir"
rm -f "$installer"
# -V2: warnings and errors only; -WX: a warning is an error.
makensis -V2 -WX -NOCD \
    -DVERSION="$version" \
    -DVST3_DIR="$artefacts/VST3/Brumora.vst3" \
    -DSTANDALONE="$artefacts/Standalone/Brumora.exe" \
    -DOUTFILE="$installer" \
    packaging/windows/Brumora.nsi
echo "build-installer: $installer"
