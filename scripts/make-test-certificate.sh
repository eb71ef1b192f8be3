#!/usr/bin/env bash
# Makes a throwaway self-signed code-signing certificate for CI: FOLDER/signer.pfx
# (PKCS#12, the form a publisher's certificate comes in), its password in
# FOLDER/password, and the certificate alone in FOLDER/signer.pem. It proves
# that signing works; Windows would trust nothing it signs.
# Usage: make-test-certificate.sh FOLDER
set -euo pipefail

folder=${1:?usage: make-test-certificate.sh FOLDER}
command -v openssl >/dev/null || { echo "make-test-certificate: openssl missing (run scripts/setup.sh)" >&2; exit 1; }

echo "make-test-certificate: a throwaway code-signing certificate in $folder"
mkdir -p "$folder"
openssl rand -hex 16 >"$folder/password"
openssl req -x509 -newkey rsa:3072 -sha256 -nodes -days 2 -subj "/CN=Brumora throwaway test signer" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -addext "basicConstraints=critical,CA:FALSE" \
    -keyout "$folder/signer.key" -out "$folder/signer.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$folder/signer.key" -in "$folder/signer.pem" -out "$folder/signer.pfx" \
    -passout "file:$folder/password"
rm -f "$folder/signer.key"
