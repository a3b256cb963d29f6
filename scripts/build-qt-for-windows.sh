#!/usr/bin/env bash
# Builds the Qt 5 for Windows that scripts/package-windows.sh needs: Debian's own qtbase source
# package (qtbase-opensource-src) with Debian's patch series applied, security fixes among them,
# cross-compiled with Debian's mingw-w64 (posix thread model), with only what the program uses.
# About 25 minutes on two cores (45 minutes of processor time).
#   scripts/build-qt-for-windows.sh OUTDIR
# then: QT5_MINGW=OUTDIR scripts/package-windows.sh
# The source comes through apt from the Debian archive this machine already uses, so it is checked
# against the archive's signed Release file like any package. The system's apt sources are not
# changed: the source entry lives in a private list for this run only.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:?usage: scripts/build-qt-for-windows.sh OUTDIR}")
[ ! -e "$out/lib/cmake/Qt5/Qt5Config.cmake" ] || { echo "A Qt is already installed in $out" >&2; exit 1; }

"$root/scripts/ensure-packages.sh" g++-mingw-w64-x86-64 dpkg-dev make perl python3 xz-utils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A source entry for each Debian archive entry of the system's (its mirror, suites and key; other
# archives, which may have no sources, are left out).
sources=$work/apt/sources.list.d
mkdir -p "$sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
for list in /etc/apt/sources.list.d/*.sources; do
    [ ! -e "$list" ] || awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
        "$list" >"$sources/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ ! -e "$list" ] || sed -n 's/^deb \(\(\[[^]]*\] \)\?[^ ]*debian[^ ]* .*\)/deb-src \1/p' "$list" >>"$sources/from-lists.list"
done
apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$sources"
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -q
(cd "$work" && apt-get "${apt_private[@]}" source --download-only qtbase-opensource-src)
# Unpacked as Debian's own build unpacks it: dpkg-source applies every patch of debian/patches/series
# to the upstream tarball (the .orig alone lacks the fixes of Debian's updates).
qtbase=$work/qtbase
dpkg-source -x "$work"/qtbase-opensource-src_*.dsc "$qtbase"

# The posix thread model (the win32 one has no std::thread or std::mutex in GCC 12). Qt's build
# calls the compiler by its plain name: that name points at the posix model for this build only,
# through a folder in front of PATH, so the system's alternatives stay as they are.
mkdir "$work/bin" "$work/build"
for tool in gcc g++; do ln -s "/usr/bin/x86_64-w64-mingw32-$tool-posix" "$work/bin/x86_64-w64-mingw32-$tool"; done
export PATH=$work/bin:$PATH
cd "$work/build"
"$qtbase/configure" -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
    -prefix "$out" -opensource -confirm-license -release -shared -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz \
    -no-sql-sqlite -no-sql-odbc -no-feature-sql -no-feature-network -no-openssl -no-feature-concurrent \
    -no-feature-dbus -no-feature-vulkan -no-feature-tabletevent -platform linux-g++
make -j"$(nproc)"
make install

# The compiler runtime that the Qt DLLs load at run time, and Qt's licence, which goes with them.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$out/bin/"
cp "$qtbase/LICENSE.LGPL3" "$qtbase/LICENSE.GPL3" "$out/"
# Which Debian revision, and which of its patches, the DLLs hold: the third-party notices name them.
{
    echo "qtbase-opensource-src $(dpkg-parsechangelog -l "$qtbase/debian/changelog" -S Version), with these patches applied:"
    grep -v '^\s*\(#\|$\)' "$qtbase/debian/patches/series"
} >"$out/debian-source.txt"
echo "Qt for Windows built in $out: QT5_MINGW=$out scripts/package-windows.sh"
