#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer (with
# clang, which also builds the fuzz targets) and runs the whole in-process test
# suite and a short run of every fuzzer; then builds with ThreadSanitizer and
# runs the tests where threads meet. Any report ends the run with a failure.
# FUZZ_SECONDS sets the length of each fuzzer's run (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

supp="$PWD/tests/sanitizers"
fuzz_seconds=${FUZZ_SECONDS:-60}

# Only the programs that run here are built, at -O1: the instrumented
# framework is most of the build time, and -O1 keeps reports readable.
configure_and_build() {
    local dir=$1 sanitizers=$2 targets=$3
    shift 3
    echo "test-sanitizers: building $dir with $sanitizers"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DBRUMORA_SANITIZE="$sanitizers" \
        -DBRUMORA_BUILD_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "$@" >/dev/null
    # shellcheck disable=SC2086
    cmake --build "$dir" --parallel "$(nproc)" --target $targets
}

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

configure_and_build build-asan "address,undefined" \
    "BrumoraTests BrumoraAllocationTests BrumoraRenderToolTests BrumoraFolderSafetyTests FuzzProjectState FuzzPresetFile FuzzMidi" \
    -DBRUMORA_FUZZ=ON

echo "test-sanitizers: whole suite under AddressSanitizer and UndefinedBehaviorSanitizer"
xvfb-run -a ctest --test-dir build-asan --output-on-failure --timeout 900

for target in FuzzProjectState FuzzPresetFile FuzzMidi; do
    corpus="build-asan/fuzz-corpus/$target"
    seeds="tests/fuzz/corpus/$(case $target in FuzzProjectState) echo state ;; FuzzPresetFile) echo preset ;; *) echo midi ;; esac)"
    log="build-asan/fuzz-$target.log"
    mkdir -p "$corpus"
    echo "test-sanitizers: fuzzing $target for ${fuzz_seconds} s"
    status=0
    "build-asan/tests/fuzz/$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 -timeout=10 \
        "$corpus" "$seeds" >"$log" 2>&1 || status=$?
    grep -E "^stat::number_of_executed_units" "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "test-sanitizers: $target found a failing input (see $log)" >&2
        exit 1
    fi
done

# The tests where threads meet; the test program is built from their files only.
tsan_tests='Stress|Editor\.|PresetBrowser|HostLifecycle'
configure_and_build build-tsan "thread" "BrumoraTests" -DBRUMORA_TEST_FILTER="$tsan_tests"
echo "test-sanitizers: concurrency tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp" \
    xvfb-run -a ctest --test-dir build-tsan --output-on-failure --timeout 900 -R "$tsan_tests"
