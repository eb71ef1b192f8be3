#!/usr/bin/env bash
# Checks the Authenticode signature of each Windows file with
# `osslsigncode verify`: each must carry an intact signature that chains to
# the trusted root. First it checks the check itself: a copy of the first
# file with one byte changed, and the same file with its signature removed,
# must both fail.
#   BRUMORA_SIGN_TRUSTED_ROOT  the root certificate to trust, PEM (a throwaway
#                              self-signed one in CI, which Windows would not
#                              trust); default: the system's authorities
# Usage: check-signatures.sh FILE...
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: check-signatures.sh FILE..." >&2; exit 2; }
command -v osslsigncode >/dev/null || { echo "check-signatures: osslsigncode missing (run scripts/setup.sh)" >&2; exit 1; }

trust=()
if [ -n "${BRUMORA_SIGN_TRUSTED_ROOT:-}" ]; then
    [ -f "$BRUMORA_SIGN_TRUSTED_ROOT" ] || { echo "check-signatures: $BRUMORA_SIGN_TRUSTED_ROOT missing" >&2; exit 1; }
    trust=(-CAfile "$BRUMORA_SIGN_TRUSTED_ROOT")
fi

verifies() {
    osslsigncode verify "${trust[@]}" -in "$1" >"$work/log" 2>&1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/brumora-check-signatures.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "check-signatures: a changed byte and a removed signature must fail the check"
cp "$1" "$work/changed"
size=$(stat -c %s "$work/changed")
# One byte in the middle of the code, where the signed digest covers it.
byte=$(od -An -tu1 -j $((size / 3)) -N1 "$work/changed" | tr -d ' ')
printf "\\$(printf '%03o' $(( (byte + 1) % 256 )))" | dd of="$work/changed" bs=1 seek=$((size / 3)) conv=notrunc 2>/dev/null
if verifies "$work/changed"; then
    echo "check-signatures: a copy of $(basename "$1") with one byte changed still verifies" >&2
    exit 1
fi
osslsigncode remove-signature -in "$1" -out "$work/unsigned" >/dev/null 2>&1 || cp "$1" "$work/unsigned"
if verifies "$work/unsigned"; then
    echo "check-signatures: $(basename "$1") without its signature still verifies" >&2
    exit 1
fi

status=0
for file in "$@"; do
    if verifies "$file"; then
        echo "check-signatures: $(basename "$file") signed, signature intact"
    else
        echo "check-signatures: $file is unsigned or its signature is broken:" >&2
        grep -iE "fail|error|mismatch|no signature" "$work/log" | head -n 5 >&2 || true
        status=1
    fi
done
exit $status
