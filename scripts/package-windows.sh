#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and a Qt 5 built for Windows, and packs it: the
# folder <build-dir>/tarnwhistle-windows-x64/ (tarnwhistle.exe with every DLL it loads and the
# guides), <build-dir>/tarnwhistle-windows-x64.zip, and the installer <build-dir>/tarnwhistle-setup.exe
# made with NSIS (packaging/windows/tarnwhistle.nsi).
#   scripts/package-windows.sh [build-dir] [extra cmake configure arguments...]
# The Qt comes from $QT5_MINGW, by default ../shared/toolchains/qt5-mingw beside the project.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-winapp}
shift || true
qt=${QT5_MINGW:-$root/../shared/toolchains/qt5-mingw}

[ -f "$qt/lib/cmake/Qt5/Qt5Config.cmake" ] ||
    { echo "No Qt 5 for Windows at $qt: set QT5_MINGW to its folder" >&2; exit 1; }
"$root/scripts/ensure-packages.sh" cmake make g++-mingw-w64-x86-64 googletest librsvg2-bin icoutils nsis

cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$(cd "$qt" && pwd)" \
    -DCMAKE_BUILD_TYPE=Release -DTARNWHISTLE_WERROR=ON \
    "$@"
cmake --build "$build" --parallel "$(nproc)" --target windows_package

build=$(cd "$build" && pwd)
program=$build/tarnwhistle-windows-x64
version=$(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")
version_quad=$(sed -n 's/^FILEVERSION \([0-9,]*\)$/\1/p' "$build/app/windows-resources/tarnwhistle.rc" | tr , .)
"$root/scripts/make-windows-installer.sh" "$program" "$build/installer" "$build/tarnwhistle-setup.exe" \
    "$version" "$version_quad" "$build/app/icon/tarnwhistle.ico"
echo "Windows program: $program/, $program.zip and the installer $build/tarnwhistle-setup.exe"
