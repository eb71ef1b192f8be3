#!/usr/bin/env bash
# Configures and builds every target (plug-ins, tests, benchmarks) in Release.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}

echo "build: configuring $build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

echo "build: compiling"
cmake --build "$build_dir" --parallel "$(nproc)"
