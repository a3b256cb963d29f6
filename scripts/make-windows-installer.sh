#!/usr/bin/env bash
# Makes the Windows installer of a packed program folder with NSIS
# (packaging/windows/tarnwhistle.nsi): it installs exactly the files of the folder and its
# uninstaller removes exactly those. Given a SIGN_COMMAND (run with a file's path: see
# scripts/sign-windows-file.sh), the uninstaller is signed before it is packed, and the installer last.
#   scripts/make-windows-installer.sh PROGRAM_DIR LISTS_DIR OUTFILE VERSION VERSION_QUAD ICON [SIGN_COMMAND]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(cd "$1" && pwd)
lists=$2
outfile=$3
version=$4
version_quad=$5
icon=$6
copyright=$(sed -n 's/^Copyright (c) //p' "$root/LICENSE")
# The name a running copy holds, as the program spells it (its C++ string, "\\" for one "\").
instance_mutex=$(sed -n 's/.*kInstanceMutexName\[\] = "\(.*\)";/\1/p' "$root/app/single_instance.h" | sed 's/\\\\/\\/g')
[[ -n $instance_mutex ]] || { echo "no kInstanceMutexName in app/single_instance.h" >&2; exit 1; }
sign=()
[[ -z ${7:-} ]] || sign=(-DSIGN_COMMAND="$7")

rm -rf "$lists"
mkdir -p "$lists"
windows_path() { local path=${1#.}; echo "\$INSTDIR${path//\//\\}"; }
(
    cd "$program"
    while read -r dir; do
        echo "SetOutPath \"$(windows_path "$dir")\""
        find "$dir" -maxdepth 1 -type f | sort | while read -r file; do echo "File \"$program/${file#./}\""; done
    done < <(find . -type d | sort) >"$lists/install_files.nsh"
    while read -r file; do echo "Delete \"$(windows_path "$file")\""; done < <(find . -type f | sort)
    while read -r dir; do echo "RMDir \"$(windows_path "$dir")\""; done < <(find . -mindepth 1 -type d | sort -r)
) >"$lists/remove_files.nsh"
makensis -V2 -NOCD \
    -DVERSION="$version" -DVERSION_QUAD="$version_quad" -DPROGRAM_DIR="$program" \
    -DFILE_LIST="$lists/install_files.nsh" -DREMOVE_LIST="$lists/remove_files.nsh" \
    -DICON="$icon" -DOUTFILE="$outfile" -DLICENSE_FILE="$root/LICENSE" \
    -DCOPYRIGHT="$copyright" -DINSTANCE_MUTEX="$instance_mutex" "${sign[@]}" \
    "$root/packaging/windows/tarnwhistle.nsi"
