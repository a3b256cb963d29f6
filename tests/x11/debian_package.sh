#!/usr/bin/env bash
# The Debian package as a player gets it, on this machine: lintian has no errors, the desktop entry
# is valid, `dpkg -i` installs it (`apt-get -f install` fetches what it depends on), `tarnwhistle`
# from PATH passes the program's end-to-end test on a private X display (switching, second start,
# settings), the guides are where the window's links look for them, and `dpkg -r` removes it all.
# Needs root (dpkg), and the package made by scripts/package-linux.sh.
#   tests/x11/debian_package.sh [build-dir]    (default: build-deb; the stand-in game windows
#                                               come from build/tools)
# Leaves lintian.txt and screenshot.png in <build-dir>/debian-package-test/.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-deb}" && pwd) || exit 1
out=$build/debian-package-test
test_windows=$root/build/tools/tarnwhistle_test_windows
session_name_tool=$root/build/tests/x11/tarnwhistle_session_name
version=$(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")
package=$build/tarnwhistle_${version}_$(dpkg --print-architecture).deb
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${PACKAGING_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" imagemagick || exit 1
[[ -f $package ]] || { echo "no $package: run scripts/package-linux.sh" >&2; exit 1; }
[[ -x $test_windows && -x $session_name_tool ]] ||
    { echo "no $test_windows or $session_name_tool: build the tests (scripts/test.sh)" >&2; exit 1; }
! dpkg-query -W tarnwhistle >/dev/null 2>&1 || { echo "tarnwhistle is installed already: dpkg -r it first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out/contents"

# Errors fail; warnings and informational tags are printed for whoever reads the log.
lintian --display-info "$package" >"$out/lintian.txt" 2>&1
grep -v 'running with root privileges' "$out/lintian.txt" >&2
! grep -q '^E:' "$out/lintian.txt" || fail "lintian reports errors (above)"
! grep -q 'copyright' "$out/lintian.txt" || fail "lintian has something to say about the copyright file (above)"
dpkg-deb -x "$package" "$out/contents"
# The licence as a licence scanner reads it, in the package and in the repository.
licensecheck -c '.*' "$out/contents/usr/share/doc/tarnwhistle/copyright" "$root/LICENSE" >"$out/licensecheck.txt"
[[ $(grep -c ': MIT License$' "$out/licensecheck.txt") == 2 ]] ||
    { cat "$out/licensecheck.txt" >&2; fail "licensecheck does not read the MIT licence in both"; }
desktop-file-validate "$out/contents/usr/share/applications/tarnwhistle.desktop" || fail "the desktop entry is not valid"

dpkg -i "$package" >"$out/dpkg-install.log" 2>&1 ||
    DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q >>"$out/dpkg-install.log" 2>&1 ||
    { cat "$out/dpkg-install.log" >&2; fail "the package did not install"; }
[[ "$(command -v tarnwhistle)" == /usr/bin/tarnwhistle ]] || fail "tarnwhistle is not on PATH as /usr/bin/tarnwhistle"
for file in /usr/share/doc/tarnwhistle/starting.html /usr/share/doc/tarnwhistle/switching.html \
    /usr/share/icons/hicolor/256x256/apps/tarnwhistle.png /usr/share/man/man1/tarnwhistle.1.gz; do
    [[ -f $file ]] || fail "the package did not install $file"
done
bash "$root/tests/app/program_end_to_end.sh" 91 tarnwhistle "$test_windows" "$session_name_tool" "$out/screenshot.png" ||
    fail "the installed program failed its end-to-end test"

dpkg -r tarnwhistle >"$out/dpkg-remove.log" 2>&1 || { cat "$out/dpkg-remove.log" >&2; fail "dpkg -r failed"; }
for file in /usr/bin/tarnwhistle /usr/share/applications/tarnwhistle.desktop /usr/share/doc/tarnwhistle; do
    [[ ! -e $file ]] || fail "dpkg -r left $file"
done

((failures == 0)) || exit 1
echo "Debian package: passed"
