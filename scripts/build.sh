#!/usr/bin/env bash
# Configures and builds in Release: every target (plug-ins, renderer, tests,
# benchmarks), or with --plugins-only the plug-ins and the renderer.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}

# With --plugins-only: the plug-ins and the renderer, without the tests and
# benchmarks (the main job); otherwise every target.
targets=()
with_tests=ON

if [ "${1:-}" = "--plugins-only" ]; then
    targets=(--target Brumora_VST3 Brumora_LV2 Brumora_Standalone brumora-render)
    with_tests=OFF
fi

echo "build: configuring $build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBRUMORA_BUILD_TESTS=$with_tests -DBRUMORA_BUILD_BENCHMARKS=$with_tests >/dev/null

echo "build: compiling"
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
