#!/usr/bin/env bash
# Tests the Windows setup program under Wine, in a fresh prefix: a silent
# install, the files and the uninstall entry where they belong, an install over
# the installed version, the Windows host test playing and opening the VST3
# from its installed place, and a silent uninstall that keeps a saved preset.
#   WINDOWS_BUILD_DIR  the Windows build (default build-windows)
#   INSTALLER_DIR      where the setup program is (default: the build)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")
out_dir=$(realpath -m "${INSTALLER_DIR:-$build_dir}")
version=$(bash scripts/project-version.sh)
installer="$out_dir/Brumora-$version-windows-x64-setup.exe"

for file in "$installer" "$build_dir/tests/BrumoraTests.exe" "$build_dir/tests/BrumoraHostTests.exe"; do
    [ -f "$file" ] || { echo "test-installer: $file missing (run scripts/build-windows.sh)" >&2; exit 1; }
done

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/brumora-installer-wine.XXXXXX")
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
trap 'rm -rf "$WINEPREFIX"' EXIT

echo "test-installer: installing, reinstalling and uninstalling $(basename "$installer") under Wine"
# Every Wine command runs inside the one virtual display, so the wineserver
# never starts without it. The first failure ends the run.
xvfb-run -a bash -c '
    set -euo pipefail
    installer=$1 build_dir=$2 version=$3
    artefacts="$build_dir/Brumora_artefacts/Release"
    drive_c="$WINEPREFIX/drive_c"
    vst3="$drive_c/Program Files/Common Files/VST3/Brumora.vst3"
    program_dir="$drive_c/Program Files/Brumora"
    shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brumora.lnk"
    presets="$drive_c/ProgramData/Brumora_presets"
    key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brumora"

    fail() { echo "test-installer: $*" >&2; wineserver -k || true; exit 1; }

    # A value of the uninstall entry in the 64-bit registry view, empty if missing.
    reg_value() {
        wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d "\r" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
    }

    # Runs a setup or uninstall program silently and waits for every process it
    # starts (the uninstaller hands over to a copy of itself).
    run_silently() {
        wine "$@" /S || fail "$(basename "$1") /S exited with $?"
        wineserver -w
    }

    check_installed() {
        cmp -s "$vst3/Contents/x86_64-win/Brumora.vst3" "$artefacts/VST3/Brumora.vst3/Contents/x86_64-win/Brumora.vst3" \
            || fail "the VST3 module in C:\\Program Files\\Common Files\\VST3\\Brumora.vst3 is missing or not the one built"
        cmp -s "$program_dir/Brumora.exe" "$artefacts/Standalone/Brumora.exe" \
            || fail "the Standalone program in C:\\Program Files\\Brumora is missing or not the one built"
        [ -f "$program_dir/Uninstall.exe" ] || fail "no uninstaller in C:\\Program Files\\Brumora"
        [ -f "$shortcut" ] || fail "no Start-menu entry"
        [ -d "$presets" ] || fail "no preset folder C:\\ProgramData\\Brumora_presets"

        [ "$(reg_value DisplayName)" = "Brumora" ] || fail "DisplayName is \"$(reg_value DisplayName)\""
        [ "$(reg_value DisplayVersion)" = "$version" ] || fail "DisplayVersion is \"$(reg_value DisplayVersion)\""
        [ "$(reg_value Publisher)" = "Brumora Audio" ] || fail "Publisher is \"$(reg_value Publisher)\""
        [ "$(reg_value UninstallString)" = "\"C:\\Program Files\\Brumora\\Uninstall.exe\"" ] \
            || fail "UninstallString is $(reg_value UninstallString)"
        [ "$(reg_value QuietUninstallString)" = "\"C:\\Program Files\\Brumora\\Uninstall.exe\" /S" ] \
            || fail "QuietUninstallString is $(reg_value QuietUninstallString)"
        # In kilobytes: at least the two binaries installed.
        local size=$(( $(reg_value EstimatedSize) ))
        local least=$(( ($(stat -c %s "$program_dir/Brumora.exe") + $(stat -c %s "$vst3/Contents/x86_64-win/Brumora.vst3")) / 1024 ))
        [ "$size" -ge "$least" ] || fail "EstimatedSize $size KB, below the $least KB installed"
        if wine reg query "$key" /reg:32 >/dev/null 2>&1; then
            fail "the uninstall entry is in the 32-bit registry view"
        fi
    }

    wineboot --init >/dev/null 2>&1

    echo "test-installer: silent install"
    run_silently "$installer"
    check_installed

    echo "test-installer: saving a preset through the plug-in code"
    wine "$build_dir/tests/BrumoraTests.exe" --gtest_brief=1 --gtest_filter="PresetFolder.FollowsTheSystem" \
        || fail "the preset test failed"
    [ -f "$presets/Windows Check.xml" ] || fail "the preset did not land in C:\\ProgramData\\Brumora_presets"

    # A file an older version left in the bundle must go with it.
    echo "test-installer: installing over the installed version"
    touch "$vst3/Contents/left-by-an-older-version"
    run_silently "$installer"
    check_installed
    [ ! -e "$vst3/Contents/left-by-an-older-version" ] || fail "installing over an installation left its old bundle files"
    [ -f "$presets/Windows Check.xml" ] || fail "installing over an installation lost a saved preset"

    echo "test-installer: the host test with the installed VST3"
    export BRUMORA_VST3_PATH="C:\\Program Files\\Common Files\\VST3\\Brumora.vst3\\Contents\\x86_64-win\\Brumora.vst3"
    host_tests="*PluginHost.LoadsAsBrumoraInstrument/VST3:*PluginHost.RendersAFiniteAudibleNote/VST3:*PluginHost.EditorOpensInTheHost/VST3"
    wine "$build_dir/tests/BrumoraHostTests.exe" --gtest_brief=1 --gtest_filter="$host_tests" \
        || fail "the host test failed with the installed VST3"

    echo "test-installer: silent uninstall"
    run_silently "C:\\Program Files\\Brumora\\Uninstall.exe"
    [ ! -e "$vst3" ] || fail "the VST3 bundle is still installed"
    [ ! -e "$program_dir" ] || fail "C:\\Program Files\\Brumora is still there"
    [ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
    if wine reg query "$key" /reg:64 >/dev/null 2>&1; then
        fail "the uninstall entry is still registered"
    fi
    [ -f "$presets/Windows Check.xml" ] || fail "the uninstaller removed a saved preset"

    # The host test must now fail to load it: it did read the installed copy.
    if wine "$build_dir/tests/BrumoraHostTests.exe" --gtest_brief=1 \
            --gtest_filter="*PluginHost.LoadsAsBrumoraInstrument/VST3" >/dev/null 2>&1; then
        fail "the host test still loads a VST3 from C:\\Program Files\\Common Files\\VST3 after the uninstall"
    fi
    wineserver -k || true
' test-installer "$installer" "$build_dir" "$version"
echo "test-installer: passed"
