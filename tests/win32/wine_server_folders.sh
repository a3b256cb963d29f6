# What Wine leaves in /tmp for a prefix, and its end. Sourced by the scripts that make prefixes.
#
# A prefix's wineserver keeps its socket and lock in a folder of /tmp named after the prefix
# folder's device and inode, server-<device>-<inode> in hex: with Debian's Wine inside a folder
# /tmp/wine-XXXXXX of the prefix's own (its file "wineserver" names it), with upstream's inside
# /tmp/.wine-<uid>. The server leaves the folder behind when it ends.

# The server folders in /tmp of the prefix's wineserver, one a line (none while there is none).
wine_server_folders() {
    local device inode name
    read -r device inode < <(stat -c '%D %i' "$1")
    name=$(printf 'server-%x-%x' "0x$device" "$inode")
    compgen -G "/tmp/wine-*/$name"
    compgen -G "/tmp/.wine-$(id -u)/$name"
    return 0
}

# Ends the wineserver of each prefix given and waits until it has ended, then removes its folder
# in /tmp, and Debian's folder around it once that is empty. Fails, naming it, if a folder stays.
end_wine_prefixes() {
    local prefix folder status=0
    for prefix in "$@"; do
        prefix=$(cd "$prefix" 2>/dev/null && pwd) || continue  # Wine takes none but a full path
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
        WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1
        while read -r folder; do
            rm -rf "$folder"
            [[ $folder != /tmp/wine-* ]] || rmdir "${folder%/*}" 2>/dev/null
        done < <(wine_server_folders "$prefix")
        folder=$(wine_server_folders "$prefix")
        [[ -z $folder ]] || { echo "FAIL: Wine's server folder $folder stays after its server ended" >&2; status=1; }
    done
    return "$status"
}
