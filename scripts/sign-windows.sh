#!/usr/bin/env bash
# Signs Windows programs and DLLs in place with Authenticode (osslsigncode),
# SHA-256, when a certificate is given; without one it signs nothing. A file
# already signed is signed anew, so a rebuild can run it again.
#   BRUMORA_SIGN_CERT           the publisher's certificate with its private key,
#                               a PKCS#12 file (.pfx or .p12)
#   BRUMORA_SIGN_PASSWORD_FILE  a file holding its password (readable by the
#                               signer alone), read by osslsigncode only: the
#                               password never enters an environment, a pipe
#                               or a command line (no file: an empty password)
#   BRUMORA_SIGN_TIMESTAMP_URL  an RFC 3161 timestamping server (optional; with
#                               it, signatures stay valid after the certificate expires)
# Usage: sign-windows.sh FILE...   (also run by makensis through !finalize and
# !uninstfinalize, on the setup program and the uninstaller it writes)
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: sign-windows.sh FILE..." >&2; exit 2; }
[ -z "${BRUMORA_SIGN_PASSWORD+set}" ] || {
    echo "sign-windows: BRUMORA_SIGN_PASSWORD is not read, so that the password never reaches the programs a build starts; put it in a file and name the file in BRUMORA_SIGN_PASSWORD_FILE" >&2
    exit 1
}
[ -n "${BRUMORA_SIGN_CERT:-}" ] || exit 0

command -v osslsigncode >/dev/null || { echo "sign-windows: osslsigncode missing (run scripts/setup.sh)" >&2; exit 1; }
[ -f "$BRUMORA_SIGN_CERT" ] || { echo "sign-windows: BRUMORA_SIGN_CERT=$BRUMORA_SIGN_CERT is not a file" >&2; exit 1; }

password=(-pass "")
if [ -n "${BRUMORA_SIGN_PASSWORD_FILE:-}" ]; then
    [ -f "$BRUMORA_SIGN_PASSWORD_FILE" ] || { echo "sign-windows: BRUMORA_SIGN_PASSWORD_FILE=$BRUMORA_SIGN_PASSWORD_FILE is not a file" >&2; exit 1; }
    password=(-readpass "$BRUMORA_SIGN_PASSWORD_FILE")
fi

timestamp=()
if [ -n "${BRUMORA_SIGN_TIMESTAMP_URL:-}" ]; then
    timestamp=(-ts "$BRUMORA_SIGN_TIMESTAMP_URL")
fi

for file in "$@"; do
    [ -f "$file" ] || { echo "sign-windows: $file missing" >&2; exit 1; }
    work=$(mktemp -d "${TMPDIR:-/tmp}/brumora-sign.XXXXXX")
    unsigned="$file"

    if osslsigncode extract-signature -in "$file" -out "$work/old.sig" >/dev/null 2>&1; then
        osslsigncode remove-signature -in "$file" -out "$work/unsigned" >/dev/null
        unsigned="$work/unsigned"
    fi

    if ! osslsigncode sign -pkcs12 "$BRUMORA_SIGN_CERT" "${password[@]}" -h sha256 -n "Brumora" "${timestamp[@]}" \
            -in "$unsigned" -out "$work/signed" >"$work/log" 2>&1; then
        echo "sign-windows: could not sign $file:" >&2
        cat "$work/log" >&2
        rm -rf "$work"
        exit 1
    fi

    # Over the original in place: the same file, its contents replaced.
    cat "$work/signed" >"$file"
    rm -rf "$work"
    echo "sign-windows: signed $(basename "$file")"
done
