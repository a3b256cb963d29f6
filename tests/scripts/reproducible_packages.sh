#!/usr/bin/env bash
# Builds the packages once more, each in a fresh folder, from a copy of the source tree in another
# folder and with the clock 400 days ahead (faketime), and compares them byte for byte with the ones
# built before: the Windows zip, installer and tarnwhistle.exe, and the Debian package. One commit
# must give the same bytes wherever and whenever it is built, so that a player can check a download
# against a build of their own: a source path or a build date in a package shows as a difference.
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

"$root/scripts/ensure-packages.sh" faketime git || exit 1
# The copy holds what the checkout holds, committed or not, less what git ignores (the builds). Its
# path is of another length, as a path of one length in place of another would hide in some formats.
source_copy=$windows-again-source-copy
rm -rf "$source_copy"
mkdir -p "$source_copy"
git -C "$root" ls-files -z --cached --others --exclude-standard |
    tar -C "$root" --null --files-from=- --ignore-failed-read -cf - | tar -C "$source_copy" -xf - ||
    { echo "the source tree could not be copied" >&2; exit 1; }
trap 'rm -rf "$source_copy"' EXIT
# The commit's time, which the copy (no git checkout) cannot read, and the Qt beside the checkout.
source "$root/scripts/release-time.sh"
export QT5_MINGW=${QT5_MINGW:-$root/../shared/toolchains/qt5-mingw}
# The package script run from the copy, on a clock 400 days ahead. Only the clock: faketime would
# also move the times that stat reads from files (NO_FAKE_STAT leaves them), which are the release
# time that the package scripts give every packed file.
package_again() {
    NO_FAKE_STAT=1 faketime -f +400d "$source_copy/scripts/$1" "$2" >"$3" 2>&1 || { tail -n 30 "$3" >&2; exit 1; }
}

again=$windows-again
rm -rf "$again"
package_again package-windows.sh "$again" "$windows/reproducible.log"
while read -r _ file; do compare "$windows/$file" "$again/$file"; done <"$windows/SHA256SUMS"
compare "$windows/tarnwhistle-windows-x64/tarnwhistle.exe" "$again/tarnwhistle-windows-x64/tarnwhistle.exe"
diff -r "$windows/manifests" "$again/manifests" >&2 || fail "the manifests differ between two builds"

again=$linux-again
rm -rf "$again"
package_again package-linux.sh "$again" "$linux/reproducible.log"
while read -r _ file; do compare "$linux/$file" "$again/$file"; done <"$linux/SHA256SUMS"

((failures == 0)) || exit 1
echo "Reproducible packages: passed ($(cat "$windows/SHA256SUMS" "$linux/SHA256SUMS" | wc -l) files the same)"
