#!/usr/bin/env bash
# Tests the Windows build under Wine: the VST3 module's exports and imports,
# its vector code, the signatures (when the build was signed), the release
# zip, the in-process tests (the hostile-input tests among them), the plug-in
# loaded by a Windows VST3 host, and the renderer against the Linux one; then
# measures the engine under Wine beside the Linux build, and tests the setup
# program.
#   WINDOWS_BUILD_DIR           the Windows build (default build-windows)
#   BUILD_DIR                   the Linux build, for its renderer (default build)
#   BRUMORA_SIGN_CERT           set when the build was signed: every shipped
#                               binary must then carry an intact signature
#   BRUMORA_SIGN_TRUSTED_ROOT   the root those signatures are checked against
#                               (default: the system's certificate authorities)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")
linux_build=$(realpath -m "${BUILD_DIR:-build}")
version=$(bash scripts/project-version.sh)
artefacts="$build_dir/Brumora_artefacts/Release"
module="$artefacts/VST3/Brumora.vst3/Contents/x86_64-win/Brumora.vst3"
renderer="$build_dir/brumora-render.exe"
zip_file="$build_dir/Brumora-$version-windows-x64-vst3.zip"
installer="$build_dir/Brumora-$version-windows-x64-setup.exe"

[ -f "$module" ] || { echo "test-windows: no Windows build at $build_dir (run scripts/build-windows.sh)" >&2; exit 1; }
[ -x "$linux_build/brumora-render" ] \
    || { echo "test-windows: no Linux renderer at $linux_build/brumora-render to compare with (run scripts/build.sh)" >&2; exit 1; }

echo "test-windows: checking the module's exports"
exports=$(x86_64-w64-mingw32-objdump -p "$module" \
    | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NR > 1 && NF { print $NF }' | sort | tr '\n' ' ')
if [ "$exports" != "ExitDll GetPluginFactory InitDll " ]; then
    echo "test-windows: unexpected exports: $exports" >&2
    exit 1
fi

# Windows' own DLLs; anything else (a MinGW runtime, zlib1.dll) would have to
# be shipped beside the plug-in.
system_dlls=(advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d2d1.dll dwmapi.dll dwrite.dll
             dxgi.dll gdi32.dll imm32.dll iphlpapi.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
             opengl32.dll rpcrt4.dll setupapi.dll shell32.dll shlwapi.dll user32.dll uuid.dll version.dll
             wininet.dll winmm.dll ws2_32.dll wsock32.dll)
for binary in "$module" "$build_dir/tests/BrumoraTests.exe" "$build_dir/tests/BrumoraHostTests.exe" \
              "$artefacts/Standalone/Brumora.exe" "$renderer" "$build_dir/brumora-program-folder.exe" "$build_dir/brumora-preset-folder.exe"; do
    echo "test-windows: checking the imports of $(basename "$binary")"
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | awk '/DLL Name:/ { print tolower($3) }'); do
        if [[ " ${system_dlls[*]} " != *" $dll "* ]]; then
            echo "test-windows: $(basename "$binary") imports $dll, not a Windows system DLL" >&2
            exit 1
        fi
    done
done

# MinGW keeps the stack only 16-byte aligned: an aligned 256- or 512-bit move
# to or from a stack slot faults whenever the slot is not 32-byte aligned.
windows_benchmark="$build_dir/benchmarks/BrumoraBenchmarks.exe"
for binary in "$module" "$build_dir/tests/BrumoraTests.exe" "$windows_benchmark"; do
    echo "test-windows: checking $(basename "$binary") for aligned vector moves on the stack"
    aligned=$(x86_64-w64-mingw32-objdump -d --no-show-raw-insn "$binary" \
        | grep -E 'vmov(aps|apd|dqa|dqa32|dqa64)[[:space:]].*%[yz]mm' | grep -E '\(%r(sp|bp)' | head -n 5 || true)
    if [ -n "$aligned" ]; then
        echo "test-windows: $(basename "$binary") moves vectors to or from the stack with aligned moves:" >&2
        echo "$aligned" >&2
        exit 1
    fi
done

# Brumora's icon: in the program (made by the framework from the icon's PNGs,
# so its sizes are checked) and in the setup program (the icon file itself,
# so its pictures are compared: not NSIS's own).
echo "test-windows: checking the icons of Brumora.exe and the setup program"
icons=$(mktemp -d "${TMPDIR:-/tmp}/brumora-icons.XXXXXX")
wrestool -x -t 14 "$artefacts/Standalone/Brumora.exe" -o "$icons/program.ico" 2>/dev/null \
    || { echo "test-windows: Brumora.exe has no icon" >&2; exit 1; }
for size in 16 32 48 256; do
    icotool -l "$icons/program.ico" | grep -q -- "--width=$size " \
        || { echo "test-windows: Brumora.exe's icon has no $size px picture" >&2; exit 1; }
done
bash scripts/shows-brumora-icon.sh "$installer" || exit 1
rm -rf "$icons"

echo "test-windows: checking the release zip"
listing=$(unzip -Z1 "$zip_file")
for entry in Brumora.vst3/Contents/x86_64-win/Brumora.vst3 brumora-render.exe "Brumora manual.html"; do
    grep -qx "$entry" <<<"$listing" || { echo "test-windows: $(basename "$zip_file") lacks $entry" >&2; exit 1; }
done
unzip -p "$zip_file" brumora-render.exe | cmp -s - "$renderer" \
    || { echo "test-windows: the zip's brumora-render.exe is not the one built" >&2; exit 1; }
unzip -p "$zip_file" "Brumora manual.html" | cmp -s - docs/manual.html \
    || { echo "test-windows: the zip's manual is not docs/manual.html" >&2; exit 1; }

if [ -n "${BRUMORA_SIGN_CERT:-}" ]; then
    echo "test-windows: checking the signatures"
    from_zip=$(mktemp -d "${TMPDIR:-/tmp}/brumora-zip.XXXXXX")
    unzip -q "$zip_file" -d "$from_zip"
    status=0
    bash scripts/check-signatures.sh "$module" "$artefacts/Standalone/Brumora.exe" "$renderer" \
        "$build_dir/brumora-program-folder.exe" "$build_dir/brumora-preset-folder.exe" "$installer" \
        "$from_zip/Brumora.vst3/Contents/x86_64-win/Brumora.vst3" "$from_zip/brumora-render.exe" || status=1
    rm -rf "$from_zip"
    [ $status -eq 0 ] || exit 1
else
    echo "test-windows: unsigned build (no BRUMORA_SIGN_CERT): signatures not checked"
fi

export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"

echo "test-windows: running the tests under Wine"
# Every Wine command runs inside the one virtual display, so the wineserver
# never starts without it.
xvfb-run -a bash -c '
    set -euo pipefail
    wineboot --init >/dev/null 2>&1
    status=0
    wine "$1/tests/BrumoraTests.exe" --gtest_brief=1 || status=1
    # A preset saved by the Windows build goes to the machine-wide data folder.
    if [ ! -f "$WINEPREFIX/drive_c/ProgramData/Brumora_presets/Windows Check.xml" ]; then
        echo "test-windows: the test preset did not land in C:\\ProgramData\\Brumora_presets" >&2
        status=1
    fi
    wine "$1/tests/BrumoraHostTests.exe" --gtest_brief=1 || status=1
    # Which folders the setup program accepts, read through the security descriptors of Windows itself.
    wine "$1/tests/BrumoraFolderSafetyTests.exe" --gtest_brief=1 || status=1
    # The engine and input benchmarks: figures, never a pass or fail.
    echo "test-windows: engine cost and input refusal under Wine"
    wine "$2" --benchmark_filter="^(Engine|StateInput|PresetInput)" --benchmark_min_time=0.5 || status=1
    wineserver -k || true
    exit $status
' wine-tests "$build_dir" "$windows_benchmark"

# The renderer for Windows producers: the same commands under Wine and on
# Linux write the same WAV files, byte for byte (a one-shot as 32-bit float,
# a MIDI pattern as 24-bit).
echo "test-windows: the renderer under Wine against the Linux renderer"
renders=$(mktemp -d "${TMPDIR:-/tmp}/brumora-renders.XXXXXX")
trap 'rm -rf "$renders"' EXIT
cp assets/demo/808-slides.mid "$renders/"
one_shot=(--preset "Trap 808" --set grit=0.3 --notes F#1 --bit-depth 32f)
pattern=(--midi 808-slides.mid --set slide=0.12 --bit-depth 24)
(cd "$renders" && "$linux_build/brumora-render" "${one_shot[@]}" --out linux >/dev/null \
    && "$linux_build/brumora-render" "${pattern[@]}" --out linux >/dev/null)
# Under Wine the same two commands, passed as: renderer, length of the first, both.
(cd "$renders" && xvfb-run -a bash -c '
    set -euo pipefail
    renderer=$1 count=$2
    shift 2
    wine "$renderer" "${@:1:$count}" --out windows >/dev/null
    wine "$renderer" "${@:$((count + 1))}" --out windows >/dev/null
    wineserver -k || true
' render-tests "$renderer" ${#one_shot[@]} "${one_shot[@]}" "${pattern[@]}")
wavs=$(cd "$renders/linux" && ls -- *.wav)
[ "$(grep -c . <<<"$wavs")" -eq 2 ] || { echo "test-windows: the Linux renderer wrote $(grep -c . <<<"$wavs") WAV files, not 2" >&2; exit 1; }
while IFS= read -r wav; do
    cmp -s "$renders/linux/$wav" "$renders/windows/$wav" \
        || { echo "test-windows: brumora-render.exe wrote \"$wav\" unlike the Linux renderer (or not at all)" >&2; exit 1; }
    echo "test-windows: \"$wav\" equal on both systems"
done <<<"$wavs"

linux_benchmark="$linux_build/benchmarks/BrumoraBenchmarks"
if [ -x "$linux_benchmark" ]; then
    echo "test-windows: engine cost and input refusal on Linux, for comparison"
    xvfb-run -a "$linux_benchmark" --benchmark_filter="^(Engine|StateInput|PresetInput)" --benchmark_min_time=0.5
fi
echo "test-windows: window pictures in $build_dir/tests/pictures"

# The setup program, in a Wine prefix of its own.
WINDOWS_BUILD_DIR="$build_dir" bash scripts/test-installer.sh
echo "test-windows: passed"
