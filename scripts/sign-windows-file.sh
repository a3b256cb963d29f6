#!/usr/bin/env bash
# Signs one Windows executable in place (Authenticode, SHA-256) with osslsigncode, using the
# certificate that the package script was given:
#   TARNWHISTLE_SIGN_PKCS12          a PKCS#12 file with the certificate (and its chain) and key
#   TARNWHISTLE_SIGN_PASSWORD_FILE   a file that holds its password; the password never appears on
#                                    a command line, where other users could read it
#   TARNWHISTLE_SIGN_TIMESTAMP_URL   optional: an RFC 3161 time-stamp server, so that the signature
#                                    stays valid after the certificate expires
#   scripts/sign-windows-file.sh FILE
# Without a time stamp the signing time is the release time, so that one commit signed twice with
# one certificate gives the same bytes.
set -euo pipefail

file=${1:?usage: scripts/sign-windows-file.sh FILE}
timestamp=(-time "${SOURCE_DATE_EPOCH:-$(date +%s)}")
[[ -z ${TARNWHISTLE_SIGN_TIMESTAMP_URL:-} ]] || timestamp=(-ts "$TARNWHISTLE_SIGN_TIMESTAMP_URL")
osslsigncode sign -pkcs12 "${TARNWHISTLE_SIGN_PKCS12:?}" -readpass "${TARNWHISTLE_SIGN_PASSWORD_FILE:?}" \
    -h sha256 -n Tarnwhistle -i https://morvantile.net/tarnwhistle/ "${timestamp[@]}" \
    -in "$file" -out "$file.signed" >/dev/null
mv -f "$file.signed" "$file"
