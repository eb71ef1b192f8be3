#!/usr/bin/env bash
# Tests the Windows build under Wine: the VST3 module's exports and imports,
# its vector code, the in-process tests, and the plug-in loaded by a Windows
# VST3 host; then measures the engine under Wine beside the Linux build.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=$(realpath -m "${WINDOWS_BUILD_DIR:-build-windows}")
module="$build_dir/Brumora_artefacts/Release/VST3/Brumora.vst3/Contents/x86_64-win/Brumora.vst3"

[ -f "$module" ] || { echo "test-windows: no Windows build at $build_dir (run scripts/build-windows.sh)" >&2; exit 1; }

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
              "$build_dir/Brumora_artefacts/Release/Standalone/Brumora.exe"; do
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
    # The engine benchmark: a figure, never a pass or fail.
    echo "test-windows: engine cost under Wine"
    wine "$2" --benchmark_filter="^Engine" --benchmark_min_time=0.5 || status=1
    wineserver -k || true
    exit $status
' wine-tests "$build_dir" "$windows_benchmark"
linux_benchmark="${BUILD_DIR:-build}/benchmarks/BrumoraBenchmarks"
if [ -x "$linux_benchmark" ]; then
    echo "test-windows: engine cost on Linux, for comparison"
    xvfb-run -a "$linux_benchmark" --benchmark_filter="^Engine" --benchmark_min_time=0.5
fi
echo "test-windows: window pictures in $build_dir/tests/pictures"

# The setup program, in a Wine prefix of its own.
WINDOWS_BUILD_DIR="$build_dir" bash scripts/test-installer.sh
echo "test-windows: passed"
