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

# Signed as a publisher signs a release, with a throwaway certificate: the
# tests under Wine then check every signature and run the signed binaries.
echo "test: Windows cross-build, signed with a throwaway certificate, and its tests under Wine"
signer=$(mktemp -d "${TMPDIR:-/tmp}/brumora-signer.XXXXXX")
trap 'rm -rf "$signer"' EXIT
bash scripts/make-test-certificate.sh "$signer"
BRUMORA_SIGN_CERT="$signer/signer.pfx" BRUMORA_SIGN_PASSWORD=$(cat "$signer/password") \
    BRUMORA_SIGN_TRUSTED_ROOT="$signer/signer.pem" bash -c 'bash scripts/build-windows.sh && bash scripts/test-windows.sh'

echo "test: sanitizer builds and fuzzing"
bash scripts/test-sanitizers.sh
