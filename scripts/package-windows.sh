#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and a Qt 5 built for Windows, and packs it, in
# <build-dir>:
#   tarnwhistle-windows-x64/                 tarnwhistle.exe with every DLL it loads, the guides and
#                                            the licences
#   tarnwhistle-<version>-x64-portable.zip   that folder
#   tarnwhistle-<version>-x64-setup.exe      the installer, made with NSIS (packaging/windows/tarnwhistle.nsi)
#   SHA256SUMS                               the two downloads' SHA-256 sums
#   manifests/winget/, manifests/scoop/      the package managers' manifests of this version
# One commit built twice gives the same bytes.
#   scripts/package-windows.sh [build-dir] [extra cmake configure arguments...]
# The Qt comes from $QT5_MINGW, by default ../shared/toolchains/qt5-mingw beside the project;
# scripts/build-qt-for-windows.sh makes one.
#
# Signing: given TARNWHISTLE_SIGN_PKCS12 (a PKCS#12 file with the certificate and its key) and
# TARNWHISTLE_SIGN_PASSWORD_FILE (a file that holds its password), tarnwhistle.exe, the uninstaller
# and the installer are signed (scripts/sign-windows-file.sh); TARNWHISTLE_SIGN_TIMESTAMP_URL adds a
# time stamp from that server. Without them, the packages are unsigned.
# The manifests point at TARNWHISTLE_DOWNLOAD_URL (default https://morvantile.net/tarnwhistle/download/<version>/).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-winapp}
shift || true
qt=${QT5_MINGW:-$root/../shared/toolchains/qt5-mingw}
source "$root/scripts/release-time.sh"

[ -f "$qt/lib/cmake/Qt5/Qt5Config.cmake" ] ||
    { echo "No Qt 5 for Windows at $qt: set QT5_MINGW to its folder" >&2; exit 1; }
sign_command=
if [[ -n ${TARNWHISTLE_SIGN_PKCS12:-}${TARNWHISTLE_SIGN_PASSWORD_FILE:-}${TARNWHISTLE_SIGN_TIMESTAMP_URL:-} ]]; then
    [[ -f ${TARNWHISTLE_SIGN_PKCS12:-} && -f ${TARNWHISTLE_SIGN_PASSWORD_FILE:-} ]] || {
        echo "Signing needs TARNWHISTLE_SIGN_PKCS12 and TARNWHISTLE_SIGN_PASSWORD_FILE, both existing files" >&2
        exit 1
    }
    sign_command=$root/scripts/sign-windows-file.sh
fi
"$root/scripts/ensure-packages.sh" cmake make g++-mingw-w64-x86-64 googletest librsvg2-bin icoutils nsis zip \
    ${sign_command:+osslsigncode}

cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$(cd "$qt" && pwd)" \
    -DCMAKE_BUILD_TYPE=Release -DTARNWHISTLE_WERROR=ON \
    "$@"
cmake --build "$build" --parallel "$(nproc)" --target windows_package

build=$(cd "$build" && pwd)
folder=tarnwhistle-windows-x64
program=$build/$folder
version=$(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")
version_quad=$(sed -n 's/^FILEVERSION \([0-9,]*\)$/\1/p' "$build/app/windows-resources/tarnwhistle.rc" | tr , .)
zip=tarnwhistle-$version-x64-portable.zip
installer=tarnwhistle-$version-x64-setup.exe

[[ -z $sign_command ]] || "$sign_command" "$program/tarnwhistle.exe"
# Every file carries the release time (the installer keeps the times of the files it installs),
# and the modes do not depend on the builder's umask.
chmod -R u=rwX,go=rX "$program"
find "$program" -exec touch --date="@$SOURCE_DATE_EPOCH" {} +
# The zip again, as the same files always give the same bytes: members in name order, and only the
# modification times (-X leaves out the owner and the change and access times).
(cd "$build" && rm -f "$zip" && find "$folder" -type f | LC_ALL=C sort | zip -q -9 -X -D "$zip" -@)
"$root/scripts/make-windows-installer.sh" "$program" "$build/installer" "$build/$installer" \
    "$version" "$version_quad" "$build/app/icon/tarnwhistle.ico" "$sign_command"
(cd "$build" && sha256sum "$installer" "$zip" >SHA256SUMS)
"$root/scripts/make-package-manifests.sh" "$build" "$version" "$installer" "$zip" "$folder"
echo "Windows program: $program/, $build/$zip and the installer $build/$installer" \
    "(SHA-256 in $build/SHA256SUMS; manifests in $build/manifests/)"
