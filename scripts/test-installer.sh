#!/usr/bin/env bash
# Tests the Windows setup program under Wine, in a fresh prefix: what it does
# when the preset folder's name is already taken (a file, a symbolic link, a
# folder of another owner: each refused, logged and left as it was, the rest
# installed), a silent install, the files, the manual, the Start-menu entries,
# the uninstaller's icon and the uninstall entry where they belong, an install
# over the installed version without the renderer, the Windows host test
# playing and opening the VST3 from its installed place, a silent uninstall
# that keeps a saved preset; then a custom program folder: another user's
# refused, and an upgrade that must not run an uninstaller planted in it; a
# nested custom folder made from nothing, upgraded and uninstalled; custom
# paths refused with what they hold kept (an existing foreign folder, a path
# through a symbolic link or through a folder every user may rename); an
# existing empty folder used and kept on uninstall. Wine cannot make a
# junction (its mklink /J fails), so only symbolic links are tried; its links
# show as reparse points, as junctions do on Windows.
#   WINDOWS_BUILD_DIR          the Windows build (default build-windows)
#   INSTALLER_DIR              where the setup program is (default: the build)
#   BRUMORA_SIGN_CERT          set when the build was signed: the uninstaller
#                              the setup program writes must carry an intact signature
#   BRUMORA_SIGN_TRUSTED_ROOT  see scripts/check-signatures.sh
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

# What a user could put in place of the uninstaller: a program that leaves a
# file behind when it runs, whatever it is passed.
planted="$WINEPREFIX-planted.exe"
trap 'rm -rf "$WINEPREFIX" "$planted"' EXIT
printf '%s\n' '#include <stdio.h>' \
    'int main (void) { FILE* f = fopen ("C:\\planted-program-ran.txt", "w"); if (f) fclose (f); return 0; }' \
    | x86_64-w64-mingw32-gcc-posix -x c -o "$planted" -

echo "test-installer: installing, reinstalling and uninstalling $(basename "$installer") under Wine"
# Every Wine command runs inside the one virtual display, so the wineserver
# never starts without it. The first failure ends the run.
xvfb-run -a bash -c '
    set -euo pipefail
    installer=$1 build_dir=$2 version=$3 planted=$4
    artefacts="$build_dir/Brumora_artefacts/Release"
    drive_c="$WINEPREFIX/drive_c"
    vst3="$drive_c/Program Files/Common Files/VST3/Brumora.vst3"
    shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brumora.lnk"
    manual_shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brumora manual.lnk"
    presets="$drive_c/ProgramData/Brumora_presets"
    key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brumora"

    # The program folder, as Wine and Windows name it, and what is in it.
    use_program_folder() {
        program_win=$1
        program_dir="$drive_c/${1#C:\\}"
        program_dir=${program_dir//\\//}
        renderer="$program_dir/brumora-render.exe"
        setup_log="$program_dir/Setup.log"
    }
    use_program_folder "C:\\Program Files\\Brumora"

    fail() { echo "test-installer: $*" >&2; wineserver -k || true; exit 1; }

    # A value of the uninstall entry in the 64-bit registry view, empty if missing.
    reg_value() {
        wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d "\r" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
    }

    # Runs a setup or uninstall program silently and waits for every process it
    # starts (the uninstaller hands over to a copy of itself).
    run_silently() {
        wine "$1" /S "${@:2}" || fail "$(basename "$1") /S exited with $?"
        wineserver -w
    }

    check_installed() {
        cmp -s "$vst3/Contents/x86_64-win/Brumora.vst3" "$artefacts/VST3/Brumora.vst3/Contents/x86_64-win/Brumora.vst3" \
            || fail "the VST3 module in C:\\Program Files\\Common Files\\VST3\\Brumora.vst3 is missing or not the one built"
        cmp -s "$program_dir/Brumora.exe" "$artefacts/Standalone/Brumora.exe" \
            || fail "the Standalone program in $program_win is missing or not the one built"
        [ -f "$program_dir/Uninstall.exe" ] || fail "no uninstaller in $program_win"
        [ -f "$shortcut" ] || fail "no Start-menu entry"
        cmp -s "$program_dir/Brumora manual.html" docs/manual.html || fail "the manual in $program_win is missing or not docs/manual.html"
        [ -f "$manual_shortcut" ] || fail "no \"Brumora manual\" Start-menu entry"
        tr -d "\\000" <"$manual_shortcut" | grep -qa "Brumora manual.html" || fail "the \"Brumora manual\" entry does not open the manual"
        bash scripts/shows-brumora-icon.sh "$program_dir/Uninstall.exe" >/dev/null || fail "the uninstaller does not show Brumora'"'"'s icon"
        [ "$(reg_value DisplayIcon)" = "$program_win\\Brumora.exe,0" ] || fail "DisplayIcon is \"$(reg_value DisplayIcon)\""

        [ "$(reg_value DisplayName)" = "Brumora" ] || fail "DisplayName is \"$(reg_value DisplayName)\""
        [ "$(reg_value DisplayVersion)" = "$version" ] || fail "DisplayVersion is \"$(reg_value DisplayVersion)\""
        [ "$(reg_value Publisher)" = "Brumora Audio" ] || fail "Publisher is \"$(reg_value Publisher)\""
        [ "$(reg_value UninstallString)" = "\"$program_win\\Uninstall.exe\"" ] \
            || fail "UninstallString is $(reg_value UninstallString)"
        [ "$(reg_value QuietUninstallString)" = "\"$program_win\\Uninstall.exe\" /S" ] \
            || fail "QuietUninstallString is $(reg_value QuietUninstallString)"
        [ -z "$(reg_value URLInfoAbout)" ] || fail "the uninstall entry names a web address: $(reg_value URLInfoAbout)"
        [ "$(reg_value InstallLocation)" = "$program_win" ] || fail "InstallLocation is \"$(reg_value InstallLocation)\""
        [ -f "$setup_log" ] || fail "no Setup.log in $program_win"
        # In kilobytes: at least the two binaries installed.
        local size=$(( $(reg_value EstimatedSize) ))
        local least=$(( ($(stat -c %s "$program_dir/Brumora.exe") + $(stat -c %s "$vst3/Contents/x86_64-win/Brumora.vst3")) / 1024 ))
        [ "$size" -ge "$least" ] || fail "EstimatedSize $size KB, below the $least KB installed"
        if wine reg query "$key" /reg:32 >/dev/null 2>&1; then
            fail "the uninstall entry is in the 32-bit registry view"
        fi
    }

    # The renderer, present after a default install, absent after /NORENDER.
    check_renderer() {
        if [ "$1" = present ]; then
            cmp -s "$renderer" "$build_dir/brumora-render.exe" \
                || fail "brumora-render.exe in $program_win is missing or not the one built"
            wine "$renderer" --help >/dev/null || fail "the installed brumora-render.exe does not run"
        else
            [ ! -e "$renderer" ] || fail "brumora-render.exe was installed with /NORENDER"
        fi
    }

    # The state of a name under C:\ProgramData, as a line: kind, owner, mode,
    # link target, contents; the same line before and after means untouched.
    describe() {
        stat -c "%F %U %a %N" "$1"
        if [ -L "$1" ]; then stat -c "%F %U %a" "$(readlink -f "$1")"; ls -la "$(readlink -f "$1")"; fi
        if [ -f "$1" ]; then md5sum <"$1"; fi
        if [ -d "$1" ] && [ ! -L "$1" ]; then ls -la "$1"; fi
    }

    # A setup program run while something else holds the preset folder name
    # must refuse it with a line in Setup.log, leave it exactly as it was, and
    # install the rest.
    check_refused() {
        local what=$1 message=$2 before
        before=$(describe "$presets")
        run_silently "$installer"
        [ "$(describe "$presets")" = "$before" ] || fail "the setup program changed $what under the preset folder name"
        grep -q "Brumora_presets: $message" "$setup_log" \
            || fail "Setup.log does not say the preset folder name is $what: $(cat "$setup_log")"
        grep -q "The preset folder was not made" "$setup_log" || fail "Setup.log does not say the preset folder was not made"
        [ -f "$vst3/Contents/x86_64-win/Brumora.vst3" ] || fail "with $what in the way, the VST3 plug-in was not installed"
    }

    wineboot --init >/dev/null 2>&1

    # The folder name taken before the first install, as another user could.
    echo "test-installer: the preset folder name taken by a file"
    echo "not a folder" >"$presets"
    check_refused "a file" "is a file, not a folder"
    rm -f "$presets"

    echo "test-installer: the preset folder name taken by a symbolic link"
    elsewhere="$drive_c/Elsewhere"
    mkdir -p "$elsewhere"
    echo "kept" >"$elsewhere/kept.txt"
    ln -s "$elsewhere" "$presets"
    check_refused "a symbolic link" "is a junction or link"
    rm -f "$presets"

    # Wine reports a folder of another Unix user as another account'"'"'s.
    echo "test-installer: the preset folder name taken by a folder of another owner"
    mkdir "$presets"
    echo "theirs" >"$presets/theirs.txt"
    chown -R nobody "$presets"
    check_refused "another owner'"'"'s folder" "is owned by"
    rm -rf "$presets"

    echo "test-installer: silent install"
    run_silently "$installer"
    check_installed
    check_renderer present
    [ -d "$presets" ] && [ ! -L "$presets" ] || fail "no preset folder C:\\ProgramData\\Brumora_presets"
    grep -q "Brumora_presets: created" "$setup_log" || fail "Setup.log does not say the preset folder was created: $(cat "$setup_log")"

    if [ -n "${BRUMORA_SIGN_CERT:-}" ]; then
        bash scripts/check-signatures.sh "$program_dir/Uninstall.exe" || fail "the installed uninstaller is not signed"
    fi

    echo "test-installer: saving a preset through the plug-in code"
    wine "$build_dir/tests/BrumoraTests.exe" --gtest_brief=1 --gtest_filter="PresetFolder.FollowsTheSystem" \
        || fail "the preset test failed"
    [ -f "$presets/Windows Check.xml" ] || fail "the preset did not land in C:\\ProgramData\\Brumora_presets"

    # A file an older version left in the bundle must go with it.
    echo "test-installer: installing over the installed version, without the renderer"
    touch "$vst3/Contents/left-by-an-older-version"
    run_silently "$installer" /NORENDER
    check_installed
    check_renderer absent
    grep -q "Brumora_presets: kept" "$setup_log" || fail "Setup.log does not say the preset folder was kept: $(cat "$setup_log")"
    [ ! -e "$vst3/Contents/left-by-an-older-version" ] || fail "installing over an installation left its old bundle files"
    [ -f "$presets/Windows Check.xml" ] || fail "installing over an installation lost a saved preset"

    echo "test-installer: the host test with the installed VST3"
    export BRUMORA_VST3_PATH="C:\\Program Files\\Common Files\\VST3\\Brumora.vst3\\Contents\\x86_64-win\\Brumora.vst3"
    host_tests="*PluginHost.LoadsAsBrumoraInstrument/VST3:*PluginHost.RendersAFiniteAudibleNote/VST3:*PluginHost.EditorOpensInTheHost/VST3"
    wine "$build_dir/tests/BrumoraHostTests.exe" --gtest_brief=1 --gtest_filter="$host_tests" \
        || fail "the host test failed with the installed VST3"

    # Everything gone but the saved preset.
    uninstall() {
        run_silently "$program_win\\Uninstall.exe"
        [ ! -e "$vst3" ] || fail "the VST3 bundle is still installed"
        [ ! -e "$program_dir" ] || fail "$program_win is still there"
        [ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
        [ ! -e "$manual_shortcut" ] || fail "the \"Brumora manual\" Start-menu entry is still there"
        if wine reg query "$key" /reg:64 >/dev/null 2>&1; then
            fail "the uninstall entry is still registered"
        fi
        [ -f "$presets/Windows Check.xml" ] || fail "the uninstaller removed a saved preset"
    }

    echo "test-installer: silent uninstall"
    uninstall

    # The host test must now fail to load it: it did read the installed copy.
    if wine "$build_dir/tests/BrumoraHostTests.exe" --gtest_brief=1 \
            --gtest_filter="*PluginHost.LoadsAsBrumoraInstrument/VST3" >/dev/null 2>&1; then
        fail "the host test still loads a VST3 from C:\\Program Files\\Common Files\\VST3 after the uninstall"
    fi

    # A folder chosen under C:\ lets every user change what it holds, unless
    # the setup program protects it. An uninstaller replaced there must never
    # run: the upgrade removes the installed files itself.
    echo "test-installer: a custom folder of another owner is refused"
    mkdir "$drive_c/Theirs"
    chown nobody "$drive_c/Theirs"
    if wine "$installer" /S "/D=C:\\Theirs"; then
        fail "the setup program installed into a folder another user owns"
    fi
    wineserver -w
    [ ! -e "$vst3" ] && [ -z "$(ls -A "$drive_c/Theirs")" ] || fail "the setup program installed something after refusing C:\\Theirs"

    echo "test-installer: a custom folder, an uninstaller planted in it, and an upgrade"
    use_program_folder "C:\\Brumora"
    run_silently "$installer" "/D=$program_win"
    check_installed
    grep -q "Brumora: created: owned by Administrators" "$setup_log" \
        || fail "Setup.log does not say C:\\Brumora was created protected: $(cat "$setup_log")"
    cp "$planted" "$program_dir/Uninstall.exe"
    run_silently "$installer"
    [ ! -e "$drive_c/planted-program-ran.txt" ] || fail "the upgrade ran the program planted as C:\\Brumora\\Uninstall.exe"
    check_installed
    check_renderer present
    cmp -s "$planted" "$program_dir/Uninstall.exe" && fail "the upgrade left the planted uninstaller in place"
    grep -q "Brumora: kept and protected" "$setup_log" \
        || fail "Setup.log does not say C:\\Brumora was protected: $(cat "$setup_log")"
    [ ! -e "$drive_c/Program Files/Brumora" ] || fail "the upgrade left a second program folder"
    [ -f "$presets/Windows Check.xml" ] || fail "the upgrade lost a saved preset"
    wine "$build_dir/tests/BrumoraHostTests.exe" --gtest_brief=1 --gtest_filter="*PluginHost.LoadsAsBrumoraInstrument/VST3" \
        || fail "the host test failed with the VST3 the upgrade installed"
    uninstall
    [ ! -e "$drive_c/planted-program-ran.txt" ] || fail "the uninstall ran the planted program"

    echo "test-installer: a nested custom folder whose folders do not exist: install, upgrade, uninstall"
    use_program_folder "C:\\Custom\\Apps\\Brumora"
    run_silently "$installer" "/D=$program_win"
    check_installed
    grep -q "Brumora: created: owned by Administrators" "$setup_log" \
        || fail "Setup.log does not say $program_win was created protected: $(cat "$setup_log")"
    run_silently "$installer"
    check_installed
    grep -q "Brumora: kept and protected" "$setup_log" || fail "Setup.log does not say $program_win was kept: $(cat "$setup_log")"
    uninstall
    [ ! -e "$drive_c/Custom" ] || fail "the uninstall left the folders the setup program made above $program_win"

    # Each refused with exit code 2, nothing installed, what was there kept.
    refused_path() {
        local path=$1 kept=$2 before
        before=$(describe "$kept")
        if wine "$installer" /S "/D=$path"; then
            fail "the setup program installed into $path"
        fi
        wineserver -w
        [ ! -e "$vst3" ] || fail "the setup program installed the plug-in after refusing $path"
        [ "$(describe "$kept")" = "$before" ] || fail "refusing $path changed what was there"
    }
    echo "test-installer: an existing folder holding files of its own is refused"
    mkdir "$drive_c/Foreign"
    echo "theirs" >"$drive_c/Foreign/Setup.log"
    refused_path "C:\\Foreign" "$drive_c/Foreign"
    echo "test-installer: a path through a symbolic link is refused"
    mkdir "$drive_c/LinkTarget"
    ln -s "$drive_c/LinkTarget" "$drive_c/Linked"
    refused_path "C:\\Linked\\Brumora" "$drive_c/LinkTarget"
    echo "test-installer: a path through a folder every user may rename is refused"
    mkdir -m 777 "$drive_c/Open"
    refused_path "C:\\Open\\Brumora" "$drive_c/Open"

    echo "test-installer: an existing empty folder is used, and kept with its permissions on uninstall"
    mkdir "$drive_c/Empty"
    use_program_folder "C:\\Empty"
    run_silently "$installer" "/D=$program_win"
    check_installed
    grep -q "Empty: protected (its permissions are given back on uninstall)" "$setup_log" \
        || fail "Setup.log does not say C:\\Empty was protected for the time being: $(cat "$setup_log")"
    [ -n "$(reg_value ProgramFolderListBefore)" ] || fail "the uninstall entry does not keep C:\\Empty'"'"'s permissions"
    run_silently "$program_win\\Uninstall.exe"
    [ -d "$program_dir" ] && [ -z "$(ls -A "$program_dir")" ] || fail "the uninstall did not leave C:\\Empty empty in place"
    [ ! -e "$vst3" ] || fail "the VST3 bundle is still installed"
    wineserver -k || true
' test-installer "$installer" "$build_dir" "$version" "$planted"
echo "test-installer: passed"
