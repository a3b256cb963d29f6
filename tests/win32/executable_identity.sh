#!/usr/bin/env bash
# Reads the Windows program's identity back from the built executable, as Explorer would: the
# version resource's texts (with the licence), the icon's sizes and the manifest's entries; and
# the licences that the packages carry.
#   tests/win32/executable_identity.sh [build-dir]    (default: build-winapp)
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build-winapp}
exe=$build/tarnwhistle-windows-x64/tarnwhistle.exe
version=$(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$root/scripts/ensure-packages.sh" icoutils unzip || exit 1
[[ -f $exe ]] || { echo "no $exe: run scripts/package-windows.sh" >&2; exit 1; }

# The version resource holds UTF-16 "key\0value\0" pairs; each key follows a small binary header
# that ends with the text type 1.
wrestool -x --raw --type=16 "$exe" | iconv -c -f UTF-16LE -t UTF-8 | tr '\0' '\n' | sed 's/^.*\x01//' |
    awk 'NF' | awk -v keys='^(CompanyName|FileDescription|FileVersion|ProductName|ProductVersion|LegalCopyright)$' \
        'key != "" { print key "=" $0 } { key = $0 ~ keys ? $0 : "" }' >"$build/version-resource.txt"
for expected in "ProductName=Tarnwhistle" "ProductVersion=$version" "FileVersion=$version" \
    "CompanyName=Morvantile"; do
    grep -qxF "$expected" "$build/version-resource.txt" || fail "the version resource lacks $expected"
done
grep -q '^FileDescription=.' "$build/version-resource.txt" || fail "the version resource has no file description"
grep -qx 'LegalCopyright=Copyright (C) 20[0-9][0-9] Morvantile and the Tarnwhistle contributors. MIT licence.' \
    "$build/version-resource.txt" || fail "the version resource has no copyright with the licence"

# The program's licence and those of what ships beside it, in the folder (and so in the zip and the
# installer), and the installer's own copyright.
for file in LICENSE.txt THIRD-PARTY-NOTICES.txt licenses/LGPL-3.txt licenses/GPL-3.txt \
    licenses/Qt-5.15.8-copyright.txt licenses/GCC-runtime-copyright.txt licenses/mingw-w64-copyright.txt; do
    [[ -s $build/tarnwhistle-windows-x64/$file ]] || fail "the package has no $file"
done
cmp -s "$root/LICENSE" "$build/tarnwhistle-windows-x64/LICENSE.txt" || fail "LICENSE.txt is not the project's licence"
unzip -l "$build/tarnwhistle-$version-x64-portable.zip" | grep -q 'tarnwhistle-windows-x64/LICENSE.txt$' ||
    fail "the zip has no LICENSE.txt"
wrestool -x --raw --type=16 "$build/tarnwhistle-$version-x64-setup.exe" | iconv -c -f UTF-16LE -t UTF-8 |
    tr '\0' '\n' | grep -q 'MIT licence' || fail "the installer's version resource does not name the licence"

# The icon group that Explorer and Qt's window class take, with every size that Windows asks for.
wrestool -x --type=14 --name=IDI_ICON1 "$exe" >"$build/program-icon.ico"
icotool --list "$build/program-icon.ico" >"$build/program-icon.txt" 2>&1
for size in 16 24 32 48 64 128 256; do
    grep -q -- "--width=$size --height=$size --bit-depth=32" "$build/program-icon.txt" || fail "the icon has no $size × $size image"
done

wrestool -x --raw --type=24 --name=1 "$exe" >"$build/program-manifest.xml"
for expected in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>true/pm<' '>PerMonitor<' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
    grep -qF "$expected" "$build/program-manifest.xml" || fail "the manifest lacks $expected"
done

((failures == 0)) || { cat "$build/version-resource.txt" >&2; exit 1; }
echo "Executable identity: passed"
