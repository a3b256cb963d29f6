# The installer's part of tests/win32/program_under_wine.sh --installed: sourced by it, runs in its
# fresh prefix. install_copy installs silently and points `package` at the installed folder;
# upgrade_over_running_copy installs again while the program runs; uninstall_copy removes it
# silently and checks what stays.

installed_folder() { echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Tarnwhistle"; }
start_menu_shortcut() {
    echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarnwhistle.lnk"
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwhistle'

# `wine reg query` into a file (never a pipe: Wine's helpers would keep it open), CRs removed.
registry_query() {
    local name=$1
    shift
    wine reg query "$@" >"$out/$name.txt" 2>"$out/$name.err"
    local status=$?
    tr -d '\r' <"$out/$name.txt" >"$out/$name.lf.txt"
    return $status
}

# An older version's setup as the new one replaces it: its program folder with a Qt plugin that the
# new version no longer ships, which the new Qt would load and which would keep the folder after an
# uninstall.
old_plugin=styles/qwindowsoldstyle.dll
installer_name=tarnwhistle-$(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")-x64-setup.exe
install_older_version() {
    local old=$out/older-version status=0
    rm -rf "$old"
    cp -r "$build/tarnwhistle-windows-x64" "$old"
    cp "$old/styles/qwindowsvistastyle.dll" "$old/$old_plugin"
    "$root/scripts/make-windows-installer.sh" "$old" "$out/older-installer" "$out/tarnwhistle-older-setup.exe" \
        1.2c 1.2.3.0 "$build/app/icon/tarnwhistle.ico" >"$out/older-installer.log" 2>&1 ||
        { cat "$out/older-installer.log" >&2; fail "the older setup could not be made"; return; }
    wine "$out/tarnwhistle-older-setup.exe" /S >"$out/older-installer.out" 2>&1 || status=$?
    wineserver -w
    ((status == 0)) || fail "the older silent installer ended with status $status"
    [[ -f "$(installed_folder)/$old_plugin" ]] || fail "the older version did not install its extra plugin"
}

install_copy() {
    local installer=$build/$installer_name started_at=$SECONDS status=0
    [[ -f $installer ]] || { echo "no installer at $installer: run scripts/package-windows.sh" >&2; exit 1; }
    install_older_version
    wine "$installer" /S >"$out/installer.out" 2>"$out/installer.err" || status=$?
    wineserver -w
    ((status == 0)) || fail "the silent installer ended with status $status"
    echo "Silent install in $((SECONDS - started_at)) s"
    package=$(installed_folder)
    [[ -f $package/tarnwhistle.exe && -f $package/guides/starting.html && -f $package/uninstall.exe ]] ||
        { ls -R "$package" >&2; fail "the program, its guides or the uninstaller are not in $package"; exit 1; }
    [[ -f "$(start_menu_shortcut)" ]] || fail "no Start-menu shortcut at $(start_menu_shortcut)"
    # Exactly the new version's files: nothing of the older one left.
    (cd "$build/tarnwhistle-windows-x64" && find . -type f | sort) >"$out/package-files.txt"
    echo ./uninstall.exe >>"$out/package-files.txt"
    (cd "$package" && find . -type f | sort) >"$out/installed-files.txt"
    diff <(sort "$out/package-files.txt") "$out/installed-files.txt" >&2 ||
        fail "the installed folder holds other files than the new version's (above: < missing, > left over)"
    registry_query uninstall-entry "$uninstall_key" || fail "no uninstall entry $uninstall_key"
    local value uninstaller
    winepath -w "$package/uninstall.exe" >"$out/uninstaller-path.txt" 2>/dev/null
    uninstaller=$(<"$out/uninstaller-path.txt")
    for value in 'DisplayName    REG_SZ    Tarnwhistle' 'DisplayVersion    REG_SZ    1.2d' \
        'Publisher    REG_SZ    Morvantile' "QuietUninstallString    REG_SZ    \"$uninstaller\" /S"; do
        grep -qxF "    $value" "$out/uninstall-entry.lf.txt" || fail "the uninstall entry lacks: $value"
    done
    # Unchecked by default: a silent install does not start the program at sign-in.
    registry_query run-entry 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Tarnwhistle &&
        fail "a silent install made the program start at sign-in"
}

# Over the program that runs (`program_pid`): the installer closes it as the player would (it saves
# its settings and ends with status 0) and puts the files in place again.
upgrade_over_running_copy() {
    kill -0 "$program_pid" 2>/dev/null || { fail "no running copy to install over"; return; }
    rm "$package/guides/style.css"
    local status=0
    wine "$build/$installer_name" /S >"$out/upgrade.out" 2>"$out/upgrade.err" || status=$?
    ((status == 0)) || fail "the silent installer over a running copy ended with status $status"
    wait_for 10 program_ended || { fail "the installer left the running copy running"; return; }
    status=0
    wait "$program_pid" || status=$?
    ((status == 0)) || fail "the running copy ended with status $status when the installer closed it"
    [[ -f $package/guides/style.css ]] || fail "the installer over an installed copy did not put its files back"
}

# A copy that this user cannot see into (started as administrator: OpenMutex is denied) still
# runs: the installer must not overwrite its files, and a silent one gives up.
install_over_a_copy_it_cannot_open() {
    local holder status=0 before
    wine "$build/tests/win32/win32_hold_name.exe" >"$out/hold-name.out" 2>&1 &
    holder=$!
    wait_for 10 file_has_line "$out/hold-name.out" held || { fail "the name could not be held"; kill "$holder"; return; }
    before=$(stat -c %Y "$package/tarnwhistle.exe")
    touch -d '2001-01-01' "$package/tarnwhistle.exe"
    wine "$build/$installer_name" /S >"$out/install-over-unopenable.out" 2>&1 || status=$?
    ((status != 0)) || fail "the silent installer went on over a copy whose name it could not open"
    [[ $(stat -c %Y "$package/tarnwhistle.exe") == "$(date -d '2001-01-01' +%s)" ]] ||
        fail "the installer replaced the files of a copy whose name it could not open"
    touch -d "@$before" "$package/tarnwhistle.exe"
    kill "$holder" 2>/dev/null
    WINEDEBUG=-all wine taskkill /f /im win32_hold_name.exe >/dev/null 2>&1
}

uninstall_copy() {
    local status=0
    wine "$package/uninstall.exe" /S >"$out/uninstaller.out" 2>"$out/uninstaller.err" || status=$?
    ((status == 0)) || fail "the silent uninstaller ended with status $status"
    # It copies itself to the temporary folder and removes the files from there, after its first
    # process has ended.
    package_removed() { [[ ! -e $package ]]; }
    wait_for 30 package_removed || { find "$package" >&2; fail "the uninstaller left files in $package (above)"; }
    [[ ! -e "$(start_menu_shortcut)" ]] || fail "the uninstaller left the Start-menu shortcut"
    registry_query uninstall-entry-after "$uninstall_key" && fail "the uninstaller left its entry in Apps & features"
    registry_query settings-after 'HKCU\Software\Morvantile\OrganizationDefaults' /v switchMethod ||
        fail "the uninstaller removed the player's settings"
}
