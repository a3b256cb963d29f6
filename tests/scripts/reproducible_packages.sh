#!/usr/bin/env bash
# Builds the packages once more, each in a fresh folder, and compares them byte for byte with the
# ones built before: the Windows zip, installer and tarnwhistle.exe, and the Debian package. One
# commit must give the same bytes, so that a player can check a download against a build of their own.
#   tests/scripts/reproducible_packages.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# (both made by scripts/package-windows.sh and scripts/package-linux.sh).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows=$(cd "${1:?usage: tests/scripts/reproducible_packages.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR}" && pwd) || exit 1
linux=$(cd "${2:?usage: tests/scripts/reproducible_packages.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR}" && pwd) || exit 1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Shows where two archives part: their listings, with sizes and times.
show_difference() {
    case $1 in
    *.zip) diff <(zipinfo -l "$1") <(zipinfo -l "$2") | head -n 20 >&2 ;;
    *.deb) diff <(dpkg-deb -c "$1") <(dpkg-deb -c "$2") | head -n 20 >&2 ;;
    *) cmp -l "$1" "$2" | head -n 10 >&2 ;;
    esac
}

compare() {
    local first=$1 second=$2
    [[ -f $first && -f $second ]] || { fail "missing $first or $second"; return; }
    cmp -s "$first" "$second" && return
    fail "$(basename "$first") differs between two builds of one commit"
    show_difference "$first" "$second"
}

again=$windows-again
rm -rf "$again"
"$root/scripts/package-windows.sh" "$again" >"$windows/reproducible.log" 2>&1 ||
    { tail -n 30 "$windows/reproducible.log" >&2; exit 1; }
while read -r _ file; do compare "$windows/$file" "$again/$file"; done <"$windows/SHA256SUMS"
compare "$windows/tarnwhistle-windows-x64/tarnwhistle.exe" "$again/tarnwhistle-windows-x64/tarnwhistle.exe"
diff -r "$windows/manifests" "$again/manifests" >&2 || fail "the manifests differ between two builds"

again=$linux-again
rm -rf "$again"
"$root/scripts/package-linux.sh" "$again" >"$linux/reproducible.log" 2>&1 ||
    { tail -n 30 "$linux/reproducible.log" >&2; exit 1; }
while read -r _ file; do compare "$linux/$file" "$again/$file"; done <"$linux/SHA256SUMS"

((failures == 0)) || exit 1
echo "Reproducible packages: passed ($(cat "$windows/SHA256SUMS" "$linux/SHA256SUMS" | wc -l) files the same)"
