#!/usr/bin/env bash
# Packs the Windows program of a build folder again, signed with a throwaway self-signed certificate
# as a release is signed with a real one, and checks every signature against that certificate:
# tarnwhistle.exe in the folder and in the zip, the installer, and the uninstaller that the
# installer writes (installed under Wine), all packed from a checkout whose path has a space. The
# signing goes through a local RFC 3161 time-stamp server, so the time stamps are checked too. The unsigned packages that the folder held before
# must fail the same check, so that it proves something.
#   tests/scripts/signed_packages.sh [BUILD_DIR]   (made by scripts/package-windows.sh; default
#                                                  build-winapp, which holds signed packages after)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-winapp}" && pwd) || exit 1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$root/scripts/ensure-packages.sh" osslsigncode openssl python3 unzip wine wine64 || exit 1
version=$(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")
installer=tarnwhistle-$version-x64-setup.exe
keys=$build/signing-test
rm -rf "$keys"
mkdir -p "$keys/unsigned"
cp "$build/tarnwhistle-windows-x64/tarnwhistle.exe" "$build/$installer" "$keys/unsigned/" ||
    { echo "no packages in $build: run scripts/package-windows.sh" >&2; exit 1; }

# The certificate, its key and a random password, kept together in a PKCS#12 file as a release's are.
openssl req -x509 -newkey rsa:3072 -sha256 -days 30 -nodes -subj "/CN=Tarnwhistle test signing" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null || { echo "no certificate" >&2; exit 1; }
openssl rand -hex 16 >"$keys/password"
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -passout "file:$keys/password" \
    -out "$keys/signing.p12" || exit 1
rm "$keys/key.pem"

source "$root/tests/scripts/time_stamp_server.sh"
source "$root/tests/win32/wine_server_folders.sh"
start_time_stamp_server "$keys/tsa" || exit 1
trap 'stop_time_stamp_server; end_wine_prefixes "$keys/prefix" || exit 1' EXIT

# Packed from a checkout in a folder whose name has a space, as a builder's may be: every path that
# the scripts hand on, the signing command's among them, must come through it whole.
checkout="$keys/checkout with space"
ln -s "$root" "$checkout"
TARNWHISTLE_SIGN_PKCS12=$keys/signing.p12 TARNWHISTLE_SIGN_PASSWORD_FILE=$keys/password \
    TARNWHISTLE_SIGN_TIMESTAMP_URL=$time_stamp_url "$checkout/scripts/package-windows.sh" "$build" \
    >"$keys/package.log" 2>&1 || { tail -n 30 "$keys/package.log" >&2; exit 1; }
rm "$checkout"  # no tree walk of the build folder may meet the whole checkout again
grep -qF "$(cat "$keys/password")" "$keys/package.log" && fail "the password appears in the package script's output"

verify() {
    osslsigncode verify -CAfile "$keys/cert.pem" -TSA-CAfile "$keys/tsa/cert.pem" -in "$1" >"$keys/verify.log" 2>&1
}
expect_signed() {
    if verify "$1"; then
        grep -q "Timestamp Server Signature verification: ok" "$keys/verify.log" ||
            { cat "$keys/verify.log" >&2; fail "$2 has no verified time stamp"; }
    else
        cat "$keys/verify.log" >&2
        fail "$2 is not signed with the test certificate"
    fi
}

expect_signed "$build/tarnwhistle-windows-x64/tarnwhistle.exe" "tarnwhistle.exe"
expect_signed "$build/$installer" "the installer"
rm -rf "$keys/unzipped"
unzip -q "$build/tarnwhistle-$version-x64-portable.zip" -d "$keys/unzipped"
expect_signed "$keys/unzipped/tarnwhistle-windows-x64/tarnwhistle.exe" "tarnwhistle.exe in the zip"
(cd "$build" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the signed packages"

# The uninstaller exists only once the installer has written it.
export WINEPREFIX=$keys/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
DISPLAY= wine "$build/$installer" /S '/D=C:\Tarnwhistle' >"$keys/install.log" 2>&1 ||
    fail "the signed installer did not install"
wineserver -w
expect_signed "$WINEPREFIX/drive_c/Tarnwhistle/uninstall.exe" "the installed uninstaller"
expect_signed "$WINEPREFIX/drive_c/Tarnwhistle/tarnwhistle.exe" "the installed tarnwhistle.exe"

for file in tarnwhistle.exe "$installer"; do
    verify "$keys/unsigned/$file" && fail "the unsigned $file passes the check"
done

((failures == 0)) || exit 1
echo "Signed packages: passed"
