#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

build_dir=${BUILD_DIR:-build}

echo "test: running the test suites"
xvfb-run -a ctest --test-dir "$build_dir" --output-on-failure --timeout 600

echo "test: the Linux Standalone in a JACK graph, with a private JACK server"
BUILD_DIR="$build_dir" bash scripts/test-jack.sh

echo "test: the manual's pictures match what the renderer draws"
BUILD_DIR="$build_dir" bash scripts/make-manual-pictures.sh --check

echo "test: the HTML manual matches docs/manual.md, the icon and the setup program's pictures what the artwork tool draws"
bash scripts/make-manual-html.sh --check
BUILD_DIR="$build_dir" bash scripts/make-artwork.sh --check

# Signed as a publisher signs a release, with a throwaway certificate: the
# tests under Wine then check every signature and run the signed binaries.
echo "test: Windows cross-build, signed with a throwaway certificate, and its tests under Wine"
signer=$(mktemp -d "${TMPDIR:-/tmp}/brumora-signer.XXXXXX")
trap 'rm -rf "$signer"' EXIT
bash scripts/make-test-certificate.sh "$signer"
# Only the signing step reads the password, from its file.
BRUMORA_SIGN_CERT="$signer/signer.pfx" BRUMORA_SIGN_PASSWORD_FILE="$signer/password" bash scripts/build-windows.sh
BRUMORA_SIGN_CERT="$signer/signer.pfx" BRUMORA_SIGN_TRUSTED_ROOT="$signer/signer.pem" bash scripts/test-windows.sh

echo "test: sanitizer builds and fuzzing"
bash scripts/test-sanitizers.sh
