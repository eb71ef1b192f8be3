#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

build_dir=${BUILD_DIR:-build}

echo "test: running the test suites"
xvfb-run -a ctest --test-dir "$build_dir" --output-on-failure --timeout 600

echo "test: the manual's pictures match what the renderer draws"
BUILD_DIR="$build_dir" bash scripts/make-manual-pictures.sh --check

echo "test: Windows cross-build and its tests under Wine"
bash scripts/build-windows.sh
bash scripts/test-windows.sh

echo "test: sanitizer builds and fuzzing"
bash scripts/test-sanitizers.sh
