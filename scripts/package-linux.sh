#!/usr/bin/env bash
# Builds the native program and packs it as a Debian package, <build-dir>/tarnwhistle_<version>_amd64.deb:
# the program in /usr/bin, its desktop entry and icons, the guides and the copyright in
# /usr/share/doc/tarnwhistle, and a manual page; its dependencies come from the binary
# (dpkg-shlibdeps), so `apt install ./tarnwhistle_<version>_amd64.deb` pulls in Qt. Its SHA-256 sum
# goes beside it, into <build-dir>/SHA256SUMS. One commit built twice gives the same bytes.
#   scripts/package-linux.sh [build-dir] [extra cmake configure arguments...]
# A build folder that exists already is used as it is configured (default: build-deb, Release,
# without the tests).
set -euo pipefail
# Folders made here (mkdir, install -D) follow the umask, and dpkg-deb refuses a control folder
# that others cannot read: a restrictive umask of the builder's must not reach the package.
umask 022

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-deb}
shift || true

source "$root/scripts/packages.sh"
source "$root/scripts/release-time.sh"
"$root/scripts/ensure-packages.sh" "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARNWHISTLE_WERROR=ON \
        -DTARNWHISTLE_TESTS=OFF -DTARNWHISTLE_BENCHMARKS=OFF "$@"
fi
cmake --build "$build" --parallel "$(nproc)" --target tarnwhistle
build=$(cd "$build" && pwd)

version=$(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")
architecture=$(dpkg --print-architecture)
name=tarnwhistle_${version}_$architecture
stage=$build/debian-package/$name
rm -rf "$build/debian-package"
mkdir -p "$stage/DEBIAN"

# Files are installed root-owned with the usual modes.
install -D -m 0755 "$build/app/tarnwhistle" "$stage/usr/bin/tarnwhistle"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/tarnwhistle"
install -D -m 0644 "$root/packaging/linux/tarnwhistle.desktop" "$stage/usr/share/applications/tarnwhistle.desktop"
for png in "$build"/app/icon/tarnwhistle-*.png; do
    size=${png##*-}
    size=${size%.png}
    install -D -m 0644 "$png" "$stage/usr/share/icons/hicolor/${size}x$size/apps/tarnwhistle.png"
done
install -D -m 0644 "$root/app/icon/tarnwhistle.svg" "$stage/usr/share/icons/hicolor/scalable/apps/tarnwhistle.svg"
doc=$stage/usr/share/doc/tarnwhistle
install -d "$doc"
install -m 0644 "$root"/docs/tarnwhistle/* "$root/packaging/linux/copyright" "$doc"
gzip -9n <"$root/packaging/linux/changelog" >"$doc/changelog.gz"
install -d "$stage/usr/share/man/man1"
gzip -9n <"$root/packaging/linux/tarnwhistle.1" >"$stage/usr/share/man/man1/tarnwhistle.1.gz"
chmod 0644 "$doc/changelog.gz" "$stage/usr/share/man/man1/tarnwhistle.1.gz"

# dpkg-shlibdeps wants a source package around the binary: an empty debian/control does.
shlibs=$build/debian-package/shlibs
mkdir -p "$shlibs/debian"
touch "$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$stage/usr/bin/tarnwhistle" | sed -n 's/^shlibs:Depends=//p')
cat >"$stage/DEBIAN/control" <<CONTROL
Package: tarnwhistle
Version: $version
Architecture: $architecture
Maintainer: Morvantile <tarnwhistle@morvantile.net>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f 1)
Depends: $depends
Section: utils
Priority: optional
Homepage: https://morvantile.net/tarnwhistle/
Description: switches between the windows of a game that runs several times
 For players who run several copies of one online game side by side under
 Wine on an X11 desktop. Tarnwhistle watches the keyboard and the mouse of the
 whole desktop (only watching: every key and click still reaches the game)
 and, while a game window is in front, turns chosen keys, mouse buttons,
 clicks with a modifier and chords into switches to the next or the N-th game
 window; the mouse cursor can follow.
CONTROL
(cd "$stage" && find usr -type f | sort | xargs md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

# Every file carries the release time, not the time of this build.
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$stage" "$build/$name.deb" >/dev/null
(cd "$build" && sha256sum "$name.deb" >SHA256SUMS)
echo "Debian package: $build/$name.deb (SHA-256 in $build/SHA256SUMS)"
