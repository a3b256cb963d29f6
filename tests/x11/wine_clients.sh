#!/usr/bin/env bash
# The native program with game clients under Wine, as a Linux player runs them: three Windows
# stand-in clients in two Wine prefixes (win32_game_windows.exe run as Wow.exe twice in one prefix
# and as WowClassic.exe in the other), on a private X display with openbox. Each client reports
# when Wine activates it and every key message it receives.
#
# The real program, on its first-run settings, switches across the prefixes on SPACE release and
# by the N-th window chord; then the harness does it with each of the five methods, once to a
# minimised client. After every switch a key typed with xdotool must arrive in the new client,
# and the SPACE that switched must still have reached the old one. With the windows named as
# Proton names them, the client is still switched to and a launcher (Battle.net.exe) is not. Last,
# EVE Online's client (exefile.exe) is switched to but arms no trigger until the game programs
# list it, and a client whose program is taken off the list no longer counts. Then the layouts:
# "Main and row" with swap on switch and the number badges, a client joining and leaving, "Grid"
# and "Stacked", each measured from outside with xwininfo; with Stacked the number shown is the
# one of the client in front through six switches, and another program's window over a client
# covers its number; last, how soon a badge follows its window.
#
#   tests/x11/wine_clients.sh [native-build-dir] [windows-build-dir]   (default: build, build-win)
# With LATENCY_SWITCHES=N it also prints the median switch latency over N switches between the
# Wine clients and, in the same run, between native stand-in windows. With desktop=mutter (GNOME)
# or desktop=kwin (KDE) it runs on that Wayland compositor, headless, with the clients and the
# program on its Xwayland, instead of Xvfb with openbox. It ends with the count of switches made and
# of typed keys that arrived.
# Leaves the logs in <native-build-dir>/wine-clients/ (wine-clients-<desktop>/ on a compositor).
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
native=$(cd "${1:-$root/build}" && pwd) || exit 1
windows=$(cd "${2:-$root/build-win}" && pwd) || exit 1
out=$native/wine-clients${desktop:+-$desktop}

source "$root/scripts/packages.sh"
wayland_packages=()
[[ -z ${desktop:-} ]] || wayland_packages=("${WAYLAND_DESKTOP_PACKAGES[@]}")
"$root/scripts/ensure-packages.sh" wine wine64 xvfb openbox xdotool x11-utils imagemagick python3 "${wayland_packages[@]}" || exit 1
cmake --build "$native" --parallel "$(nproc)" --target tarnwhistle tarnwhistle_x11_harness \
    tarnwhistle_latency_probe tarnwhistle_test_windows tarnwhistle_bare_switcher tarnwhistle_desktop_watch \
    tarnwhistle_x11_probe >"$out.build.log" 2>&1 &&
    cmake --build "$windows" --parallel "$(nproc)" --target win32_game_windows >>"$out.build.log" 2>&1 ||
    { tail -n 40 "$out.build.log" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/a" "$out/b"
cp "$windows/tests/win32/win32_game_windows.exe" "$out/a/Wow.exe"
cp "$windows/tests/win32/win32_game_windows.exe" "$out/b/WowClassic.exe"
cp "$windows/tests/win32/win32_game_windows.exe" "$out/b/Battle.net.exe"  # a launcher: never a client
cp "$windows/tests/win32/win32_game_windows.exe" "$out/b/exefile.exe"     # EVE Online's client
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_CONFIG_HOME=$out/config  # the program's settings store, fresh: first-run defaults

first_display=110
test_windows=$native/tools/tarnwhistle_test_windows
source "$root/tests/x11/desktop_session.sh"
wine_prefixes+=("$out/a/prefix" "$out/b/prefix")
end_wine() {
    local prefix
    for prefix in "${wine_prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
    done
}

client_of_game=([1]=a/Wow.exe [2]=a/Wow.exe [3]=b/WowClassic.exe [4]=b/Battle.net.exe [5]=b/exefile.exe
    [6]=b/WowClassic.exe)

# Wine's output goes to files only: its helper processes inherit a pipe and keep it open.
start_client() {
    local number=$1 client=${client_of_game[$1]}
    WINEPREFIX=$out/${client%%/*}/prefix wine "$out/$client" 1 "$number" \
        >"$out/game$number.out" 2>"$out/game$number.err" &
    started+=($!)
}

show_log() {
    echo "--- $out/$1:" >&2
    tail -n 30 "$out/$1" >&2
}

x_window_of() { xdotool search --name "^Game $1\$" 2>/dev/null | head -n 1; }
# Whether the windows of the games named (default 1 2 3) are on the X display.
has_x_windows() {
    local number numbers=("$@")
    ((${#numbers[@]} > 0)) || numbers=(1 2 3)
    for number in "${numbers[@]}"; do
        [[ -n "$(x_window_of "$number")" ]] || return 1
    done
}
activations_of() { grep -c '^active ' "$out/game$1.out"; }
# Key messages of one virtual-key code (hex, as the client prints it) that game N has received.
key_messages_of() { awk -v vk="$2" '$1 == "keys" && $4 == vk { n++ } END { print n + 0 }' "$out/game$1.out"; }
activated_since() { (($(activations_of "$1") > $2)); }
has_key_messages() { (($(key_messages_of "$1" "$2") >= $3)); }
game_in_front() {
    local number front
    front=$(active_window)
    for number in "${!client_of_game[@]}"; do
        [[ -n "$(x_window_of "$number")" ]] && (($(x_window_of "$number") == front)) && { echo "Game $number"; return; }
    done
    echo "$front"
}

game_is_in_front() { [[ "$(game_in_front)" == "Game $1" ]]; }

# Brings a client in front as a click on it would, and waits until Wine has activated it. Wine
# does not always tell a client of an activation when it still takes that client's window for the
# active one of its process (seen after windows of several processes changed hands quickly): the
# window manager's word that it is in front then does.
put_in_front() {
    game_is_in_front "$1" && return
    local before
    before=$(activations_of "$1")
    activate "$(x_window_of "$1")"
    wait_for 5 activated_since "$1" "$before" || game_is_in_front "$1" ||
        fail "Wine did not activate Game $1"
}

# `trigger` (a command that types the switching input) in game `from` must bring game `to` in
# front, Wine must activate it, and a key typed next must arrive there; `vk` is the code of the
# trigger's key, whose messages must all have reached `from` (empty for the wheel).
expect_switch() {
    local from=$1 to=$2 vk=$3 what=$4
    shift 4
    local activations keys_before=0 a_before
    activations=$(activations_of "$to")
    [[ -z $vk ]] || keys_before=$(key_messages_of "$from" "$vk")
    mark "$what: from Game $from to Game $to"
    "$@"
    switches_tried=$((switches_tried + 1))
    # As in put_in_front: the window manager's word counts where Wine does not tell the client.
    wait_for 3 activated_since "$to" "$activations" || game_is_in_front "$to" ||
        { fail "$what: Game $to was not activated (in front: $(game_in_front))"; return; }
    switches_made=$((switches_made + 1))
    # As a player does, the key is typed once the target is in front: Wine may tell a client of its
    # activation before the window manager has given it the focus (mutter, restoring a minimised
    # client under load, a quarter of a second later), and a key typed in between reaches the old
    # client.
    wait_for 3 game_is_in_front "$to" || true
    [[ -z $vk ]] || (($(key_messages_of "$from" "$vk") == keys_before + 2)) ||
        fail "$what: Game $from received $(($(key_messages_of "$from" "$vk") - keys_before)) of the trigger's 2 key messages"
    a_before=$(key_messages_of "$to" 0x41)
    xdotool key a
    keys_typed=$((keys_typed + 1))
    if wait_for 3 has_key_messages "$to" 0x41 $((a_before + 2)); then
        keys_arrived=$((keys_arrived + 1))
    else
        fail "$what: the A typed after the switch did not arrive in Game $to"
    fi
}
switches_tried=0 switches_made=0 keys_typed=0 keys_arrived=0

press_space() { xdotool key space; }
press_key() { xdotool key "$1"; }
# The wheel turned once (4 up, 5 down) with the pointer in game `$1`'s window.
turn_wheel() {
    point_into "$(x_window_of "$1")" 60 60
    xdotool click "$2"
}

# Held key by key, as a player's fingers do: xdotool's "key shift+ctrl+F3" lets go of the modifiers
# before F3.
press_shift_control() {
    xdotool keydown shift keydown ctrl keydown "$1" keyup "$1" keyup ctrl keyup shift
}

program_window() { xdotool search --name '^Tarnwhistle 1\.2d$' 2>/dev/null | head -n 1; }
has_program_window() { [[ -n "$(program_window)" ]]; }

# The real program on its first-run settings: SPACE in the key list, "shift control F1" for the
# N-th window, the method "Slow".
with_the_program() {
    "$native/app/tarnwhistle" >"$out/program.out" 2>&1 &
    local pid=$!
    started+=($pid)
    wait_for 10 has_program_window || { show_log program.out; fail "the program's window did not open"; return; }
    sleep 0.5  # the first status tick publishes the settings to the engine
    put_in_front "${cycle[0]}"
    local step
    for step in 0 1 2; do
        expect_switch "${cycle[step]}" "${cycle[(step + 1) % 3]}" 0x20 "program, SPACE" press_space
    done
    expect_switch "${cycle[0]}" "${cycle[2]}" 0x72 "program, shift+control+F3" press_shift_control F3
    expect_switch "${cycle[2]}" "${cycle[1]}" 0x71 "program, shift+control+F2" press_shift_control F2
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
}

# Proton names every window of a game "steam_app_<id>", launcher and clients alike; what tells them
# apart is the process's name. The client of Game 3 (WowClassic.exe) and a launcher (Game 4,
# Battle.net.exe in the same prefix) are renamed so: the client is still switched to, the
# launcher is not, and input in the launcher does not switch.
with_proton_clients() {
    start_client 4
    wait_for 30 file_has_line "$out/game4.out" ready || { show_log game4.err; fail "Game 4 did not open"; return; }
    wait_for 10 has_x_windows 4 || { fail "Game 4 did not appear on the X display"; return; }
    "$native/tests/x11/tarnwhistle_x11_harness" >"$out/harness-proton.out" 2>&1 &
    local harness=$!
    started+=($harness)
    wait_for 10 file_has_line "$out/harness-proton.out" ready ||
        { show_log harness-proton.out; fail "harness not ready"; return; }
    local number
    for number in 3 4; do
        xdotool set_window --classname steam_app_1 --class steam_app_1 "$(x_window_of "$number")"
        echo "Game $number (${client_of_game[$number]}): $(xprop -id "$(x_window_of "$number")" WM_CLASS)"
    done
    put_in_front "${cycle[0]}"
    local step
    for step in 0 1 2; do
        expect_switch "${cycle[step]}" "${cycle[(step + 1) % 3]}" 0x20 "Proton names, SPACE" press_space
    done
    expect_no_switch 4 "SPACE in the launcher"
    kill -TERM "$harness"
    wait "$harness" 2>/dev/null
}

# SPACE in game `from` (already in front) must switch nothing: `from` stays in front, no other
# game is activated, and it receives its SPACE.
expect_no_switch() {
    local from=$1 what=$2 number
    local activations=() keys_before
    put_in_front "$from"
    for number in "${!client_of_game[@]}"; do
        [[ -e "$out/game$number.out" ]] && activations[number]=$(activations_of "$number")
    done
    keys_before=$(key_messages_of "$from" 0x20)
    press_space
    sleep 0.5
    game_is_in_front "$from" || fail "$what switched to $(game_in_front)"
    for number in "${!activations[@]}"; do
        ((number == from || $(activations_of "$number") == activations[number])) || fail "$what activated Game $number"
    done
    (($(key_messages_of "$from" 0x20) == keys_before + 2)) || fail "$what: Game $from did not receive its SPACE"
}

# A harness with the game programs given (default: the first-run list), ready.
start_harness() {
    local name=$1
    shift
    "$native/tests/x11/tarnwhistle_x11_harness" "$@" >"$out/harness-$name.out" 2>&1 &
    harness=$!
    started+=($harness)
    wait_for 10 file_has_line "$out/harness-$name.out" ready ||
        { show_log "harness-$name.out"; fail "harness not ready"; return 1; }
}

# EVE Online's client (exefile.exe, Game 5) is a switch target that arms no trigger until its program
# is listed, as on Windows; a program taken off the list stops counting.
with_eve_client() {
    start_client 5
    wait_for 30 file_has_line "$out/game5.out" ready || { show_log game5.err; fail "Game 5 did not open"; return; }
    wait_for 10 has_x_windows 5 || { fail "Game 5 did not appear on the X display"; return; }
    local eve_cycle index before after harness
    mapfile -t eve_cycle < <(for number in 1 2 3 5; do echo "$(($(x_window_of "$number"))) $number"; done |
        sort -n | cut -d ' ' -f 2)
    for index in 0 1 2 3; do
        [[ ${eve_cycle[index]} == 5 ]] && break
    done
    before=${eve_cycle[(index + 3) % 4]} after=${eve_cycle[(index + 1) % 4]}

    start_harness eve-unlisted || return
    put_in_front "$before"
    expect_switch "$before" 5 0x20 "EVE unlisted, SPACE to it" press_space
    expect_no_switch 5 "SPACE in EVE's unlisted client"
    kill -TERM "$harness"
    wait "$harness" 2>/dev/null

    start_harness eve-listed --programs "Wow.exe, WowClassic.exe, exefile.exe" || return
    expect_switch 5 "$after" 0x20 "EVE listed, SPACE from it" press_space
    kill -TERM "$harness"
    wait "$harness" 2>/dev/null

    start_harness wow-removed --programs "WowClassic.exe, exefile.exe" || return
    expect_no_switch 1 "SPACE in Game 1 with Wow.exe off the list"
    put_in_front 3
    expect_switch 3 5 0x20 "Wow.exe off the list, SPACE from Game 3 past Games 1 and 2" press_space
    kill -TERM "$harness"
    wait "$harness" 2>/dev/null
    # Gone again, so that the clients that follow are the three of the game.
    WINEPREFIX=$out/b/prefix wine taskkill /f /im exefile.exe >"$out/taskkill.out" 2>&1
    wait_for 10 eval '[[ -z "$(x_window_of 5)" ]]' || fail "Game 5 did not end"
}

# Each method switches across the prefixes, and restores and activates a minimised client.
with_each_method() {
    local method harness
    for method in 0 1 2 3 4; do
        "$native/tests/x11/tarnwhistle_x11_harness" --method "$method" >"$out/harness$method.out" 2>&1 &
        harness=$!
        started+=($harness)
        wait_for 10 file_has_line "$out/harness$method.out" ready ||
            { show_log "harness$method.out"; fail "harness not ready"; return; }
        put_in_front "${cycle[1]}"
        expect_switch "${cycle[1]}" "${cycle[2]}" 0x20 "method $method, SPACE" press_space
        xdotool windowminimize "$(x_window_of "${cycle[0]}")"
        sleep 0.3
        expect_switch "${cycle[2]}" "${cycle[0]}" 0x20 "method $method, SPACE to a minimised client" press_space
        kill -TERM "$harness"
        wait "$harness" 2>/dev/null
    done
}

# A team's cycling keys, the harness's --cycling set, on clients in separate processes: back (B,
# the wheel turned up), next (SPACE, the wheel turned down), the last window (L) twice, the groups
# of 1 and 3 (F5) and of 2 and 3 (F6), and skip (S) and un-skip; each key reaches the game.
with_cycling_keys() {
    local one=${cycle[0]} two=${cycle[1]} three=${cycle[2]}
    start_harness cycling --cycling || return
    put_in_front "$one"
    expect_switch "$one" "$three" 0x42 "cycling, B back from 1 wraps to 3" press_key b
    expect_switch "$three" "$two" 0x42 "cycling, B back" press_key b
    expect_switch "$two" "$three" "" "cycling, the wheel turned down" turn_wheel "$two" 5
    expect_switch "$three" "$two" "" "cycling, the wheel turned up" turn_wheel "$three" 4
    expect_switch "$two" "$three" 0x4c "cycling, L the last window" press_key l
    expect_switch "$three" "$two" 0x4c "cycling, L again returns" press_key l
    expect_switch "$two" "$one" 0x74 "cycling, F5 from outside its group brings its first" press_key F5
    expect_switch "$one" "$three" 0x74 "cycling, F5 in the group of 1 and 3" press_key F5
    expect_switch "$three" "$two" 0x75 "cycling, F6 in the group of 2 and 3" press_key F6
    # S takes 2 out of the cycles: SPACE passes it over, the chord still reaches it.
    local keys_before
    keys_before=$(key_messages_of "$two" 0x53)
    press_key s
    sleep 0.5
    game_is_in_front "$two" || fail "cycling, S switched to $(game_in_front)"
    (($(key_messages_of "$two" 0x53) == keys_before + 2)) || fail "cycling, Game $two did not receive its S"
    expect_switch "$two" "$three" 0x20 "cycling, SPACE with 2 skipped" press_space
    expect_switch "$three" "$one" 0x20 "cycling, SPACE wraps" press_space
    expect_switch "$one" "$three" 0x20 "cycling, SPACE passes over the skipped 2" press_space
    expect_switch "$three" "$two" 0x71 "cycling, the chord reaches the skipped 2" press_shift_control F2
    press_key s  # 2 back in the cycles
    sleep 0.5
    expect_switch "$two" "$three" 0x20 "cycling, SPACE after un-skipping 2" press_space
    expect_switch "$three" "$one" 0x20 "cycling, SPACE" press_space
    expect_switch "$one" "$two" 0x20 "cycling, SPACE reaches 2 again" press_space
    kill -TERM "$harness"
    wait "$harness" 2>/dev/null
}

# One client on another workspace: every switch to it or from it changes the workspace, and Wine
# re-activates the client that was last in front on the workspace that comes back. The switch must
# still end with its target in front: some time after SPACE the target holds the front, and the key
# typed then arrives there. 40 switches round the three clients.
with_a_client_on_another_workspace() {
    local harness step from to activations a_before held=0 typed=0
    start_harness workspace || return
    xdotool set_desktop_for_window "$(x_window_of "${cycle[2]}")" 1
    put_in_front "${cycle[0]}"
    for ((step = 0; step < 40; step++)); do
        from=${cycle[step % 3]} to=${cycle[(step + 1) % 3]}
        activations=$(activations_of "$to")
        mark "workspace, step $step: SPACE from Game $from to Game $to"
        press_space
        # As in put_in_front: the window manager's word counts where Wine does not tell the client.
        wait_for 3 activated_since "$to" "$activations" || game_is_in_front "$to" ||
            { fail "workspace, step $step: Game $to was not activated"; continue; }
        # The switch thread watches the front for up to a second after a workspace change, then
        # asks once more; Wine then moves its keyboard focus a little later still.
        sleep 1.6
        game_is_in_front "$to" && held=$((held + 1))
        a_before=$(key_messages_of "$to" 0x41)
        mark "workspace, step $step: A typed, in front: $(game_in_front)"
        xdotool key a
        if wait_for 2 has_key_messages "$to" 0x41 $((a_before + 2)); then
            typed=$((typed + 1))
        else
            mark "workspace, step $step: the A did not arrive in Game $to"
        fi
    done
    echo "One client on another workspace: the target held the front after $held/40 switches, typed keys arrived $typed/40"
    ((held == 40 && typed == 40)) || fail "after a workspace change the switch did not end with its target in front"
    xdotool set_desktop_for_window "$(x_window_of "${cycle[2]}")" 0
    xdotool set_desktop 0
    kill -TERM "$harness"
    wait "$harness" 2>/dev/null
}

# The whole frame of game N on the root, "left top right bottom": the client area that xwininfo
# reports grown by the window manager's _NET_FRAME_EXTENTS; a reader from outside the program.
frame_of() {
    local id x y w h extents
    id=$(x_window_of "$1")
    [[ -n $id ]] || { echo "none"; return; }  # xwininfo without a window would wait for a click
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    local l=0 r=0 t=0 b=0
    [[ -z $extents ]] || read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}
client_corner_of() {
    local id
    id=$(x_window_of "$1")
    [[ -n $id ]] || { echo "none"; return; }
    xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        END { print x, y }'
}
work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ',' | cut -d ' ' -f 1-4)
    [[ -n $area ]] || area="0 0 $(xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2 }')"
    local x y w h
    read -r x y w h <<<"$area"
    echo "$x $y $((x + w)) $((y + h))"
}
# The program's badge that reads `label`: "id left top" of the window so named, on the root.
badge_of() {
    xwininfo -root -tree 2>/dev/null | awk -v name="\"$1\":" '$2 == name {
        split($NF, at, "+"); print $1, at[2], at[3]; exit }'
}

# Whether badge k is at the client corner of the k-th of the games given.
badges_at_corners() {
    local n badge corner numbers=("$@")
    for ((n = 1; n <= ${#numbers[@]}; n++)); do
        read -r -a badge <<<"$(badge_of "$n")"
        read -r -a corner <<<"$(client_corner_of "${numbers[n - 1]}")"
        [[ ${#badge[@]} -eq 3 && ${badge[1]} == "${corner[0]}" && ${badge[2]} == "${corner[1]}" ]] || return 1
    done
}

# The name of the window that the screen shows just inside game N's client corner, where its
# badge is: a compositing window manager (GNOME's, KDE's) draws every unmanaged window above all
# managed ones, whatever X's stacking order says.
drawn_at_badge_of() {
    local corner
    read -r -a corner <<<"$(client_corner_of "$1")"
    "$native/tests/x11/tarnwhistle_x11_probe" drawn-at $((corner[0] + 3)) $((corner[1] + 3)) ${desktop:+compositing}
}
shows_at_badge_of() { [[ "$(drawn_at_badge_of "$1")" == "$2" ]]; }

# With Stacked, each switch brings the next client in front with its number on it; then a window
# of another program over the client in front covers that number.
badges_with_stacked() {
    local games=("${cycle[@]}") step from to
    put_in_front "${games[0]}"
    wait_for 3 shows_at_badge_of "${games[0]}" 1 ||
        fail "Stacked: '$(drawn_at_badge_of "${games[0]}")' is shown at number 1's corner, not its badge"
    for step in 0 1 2 3 4 5; do
        from=$((step % 3)) to=$(((step + 1) % 3))
        expect_switch "${games[from]}" "${games[to]}" 0x20 "Stacked, SPACE" press_space
        wait_for 3 shows_at_badge_of "${games[to]}" $((to + 1)) ||
            fail "Stacked: with number $((to + 1)) in front, '$(drawn_at_badge_of "${games[to]}")' is shown at its badge"
    done
    local front=${games[0]} corner
    read -r -a corner <<<"$(client_corner_of "$front")"
    open_windows cover --count 1 --class Browser --size 300x200 --origin "$((corner[0] - 20)),$((corner[1] - 20))"
    local cover=${window_ids[0]} cover_pid=${started[-1]}
    activate "$cover"
    wait_for 3 shows_at_badge_of "$front" "Browser 1" ||
        fail "a window over Game $front: '$(drawn_at_badge_of "$front")' is shown at its badge, not the window"
    kill "$cover_pid"
}

# Whether every game of `games` lies inside the work area and no two overlap (for Stacked: each
# covers the whole work area; for Grid: all of one size; for Main and row: one window at the top,
# the others below it).
laid_out() {
    local layout=$1
    shift
    local work frames=() number
    read -r -a work <<<"$(work_area)"
    for number in "$@"; do
        frames+=("$(frame_of "$number")")
    done
    local i j a b tops=0 main_bottom=0
    for ((i = 0; i < ${#frames[@]}; i++)); do
        [[ ${frames[i]} != none ]] || return 1
        read -r -a a <<<"${frames[i]}"
        ((a[0] >= work[0] && a[1] >= work[1] && a[2] <= work[2] && a[3] <= work[3])) || return 1
        if [[ $layout == stacked ]]; then
            [[ "${frames[i]}" == "${work[*]}" ]] || return 1
            continue
        fi
        if [[ $layout == grid ]]; then  # cells of one size
            read -r -a b <<<"${frames[0]}"
            ((a[2] - a[0] == b[2] - b[0] && a[3] - a[1] == b[3] - b[1])) || return 1
        fi
        if [[ $layout == row ]]; then  # one window at the top, the others all below it
            ((a[1] == work[1])) && tops=$((tops + 1)) && main_bottom=${a[3]}
        fi
        for ((j = i + 1; j < ${#frames[@]}; j++)); do
            read -r -a b <<<"${frames[j]}"
            ((a[0] >= b[2] || b[0] >= a[2] || a[1] >= b[3] || b[1] >= a[3])) || return 1
        done
    done
    [[ $layout != row ]] || { ((tops == 1)) && row_below "$main_bottom" "${frames[@]}"; }
}
# Whether every frame but the one at the top starts at or below `main_bottom`.
row_below() {
    local main_bottom=$1 frame a
    shift
    for frame in "$@"; do
        read -r -a a <<<"$frame"
        ((a[3] == main_bottom || a[1] >= main_bottom)) || return 1
    done
}

# The real program with a layout: its settings as a player leaves them.
start_program_with() {
    local config=$out/config-$1
    mkdir -p "$config"
    printf '[General]\nlayout=%s\nswapOnSwitch=true\nshowNumbers=true\nswitchMethod=4\n' "$2" >"$config/Morvantile.conf"
    XDG_CONFIG_HOME=$config "$native/app/tarnwhistle" >"$out/program-$1.out" 2>&1 &
    program=$!
    started+=($program)
    wait_for 10 has_program_window || { show_log "program-$1.out"; fail "$1: the program's window did not open"; return 1; }
    xdotool windowminimize "$(program_window)"  # as a player does once it is set up
}
end_program() {
    kill -TERM "$program"
    wait "$program" 2>/dev/null
}

describe_frames() {
    local number
    for number in "$@"; do
        printf ' Game %s at %s;' "$number" "$(frame_of "$number")"
    done
}

# Xwayland's root window cannot be read: there the pictures are left out.
screenshot() {
    sleep 0.5  # a status tick: the badges are where the windows now are
    import -window root "$out/$1.png" 2>/dev/null || [[ -n ${desktop:-} ]] || fail "no screenshot $1"
}

# Main and row with swap on switch and numbers, measured from outside; then a fourth client comes
# and goes; then Grid and Stacked.
with_layouts() {
    local games=("${cycle[@]}")
    start_program_with main-and-row 1 || return
    put_in_front "${games[0]}"
    if ! wait_for 5 laid_out row "${games[@]}"; then
        fail "Main and row: the windows were not arranged:$(describe_frames "${games[@]}")"
        end_program
        return
    fi
    echo "Main and row:$(describe_frames "${games[@]}")"
    local main row1 row2
    read -r -a main <<<"$(frame_of "${games[0]}")"
    read -r -a row1 <<<"$(frame_of "${games[1]}")"
    read -r -a row2 <<<"$(frame_of "${games[2]}")"
    ((main[3] <= row1[1] && row1[2] <= row2[0] && main[2] - main[0] > row1[2] - row1[0])) ||
        fail "Main and row: number 1 is not large at the top with 2 and 3 in a row below"

    # A badge at each client corner, named by its number, by the tick after the windows landed.
    local n badge corner
    if ! wait_for 3 badges_at_corners "${games[@]}"; then
        for n in 1 2 3; do
            fail "badge $n: '$(badge_of "$n")' is not at the client corner $(client_corner_of "${games[n - 1]}") of Game ${games[n - 1]}"
        done
    fi
    screenshot layout-main-and-row

    # Swap on switch: the switched-to window takes the main place, the main window its place.
    put_in_front "${games[0]}"
    local before_main before_row
    before_main=$(frame_of "${games[0]}")
    before_row=$(frame_of "${games[1]}")
    expect_switch "${games[0]}" "${games[1]}" 0x20 "layout, SPACE" press_space
    swapped() { [[ "$(frame_of "${games[1]}")" == "$before_main" && "$(frame_of "${games[0]}")" == "$before_row" ]]; }
    wait_for 3 swapped || fail "swap on switch: Game ${games[1]} is at $(frame_of "${games[1]}"), not $before_main"
    # The chord for 3 reaches number 3 wherever the swaps put it.
    expect_switch "${games[1]}" "${games[2]}" 0x72 "layout, shift+control+F3" press_shift_control F3
    swapped3() { [[ "$(frame_of "${games[2]}")" == "$before_main" ]]; }
    wait_for 3 swapped3 || fail "swap on switch: Game ${games[2]} did not take the main place"
    wait_for 3 badges_at_corners "${games[@]}" || fail "the badges did not follow their windows through the swaps"
    screenshot layout-swapped

    # A click on a badge goes to the game under it: at the badge the pointer is in the game's own
    # window (the badge has an empty input region), and a click there leaves the badge inactive.
    # After the typing: under Xwayland the keyboard can be slow to follow a click's activation.
    read -r -a badge <<<"$(badge_of 3)"
    xdotool mousemove $((badge[1] + 3)) $((badge[2] + 3))
    sleep 0.2
    local under
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    ((under != badge[0])) || fail "the pointer over badge 3 is in the badge, not in Game ${games[2]}"
    xdotool click 1
    sleep 0.3
    for n in 1 2 3; do
        read -r -a badge <<<"$(badge_of "$n")"
        ((${badge[0]:-0} != $(active_window))) || fail "badge $n became the active window"
    done

    # A new client joins the row, and the others close up when it goes.
    start_client 6
    wait_for 30 file_has_line "$out/game6.out" ready && wait_for 10 has_x_windows 6 ||
        { fail "Game 6 did not open"; end_program; return; }
    wait_for 8 laid_out row "${games[@]}" 6 || fail "a joining client: not arranged:$(describe_frames "${games[@]}" 6)"
    echo "With a fourth client:$(describe_frames "${games[@]}" 6)"
    # Ended as a crashed client ends: its X connection goes (the stand-in handles Alt+F4 itself).
    xdotool windowkill "$(x_window_of 6)"
    wait_for 10 sh -c "! xdotool search --name '^Game 6\$' >/dev/null 2>&1"
    wait_for 3 laid_out row "${games[@]}" || fail "after a client left: not arranged"
    end_program

    local layout index
    for layout in grid:2 stacked:3; do
        index=${layout#*:} layout=${layout%%:*}
        start_program_with "$layout" "$index" || continue
        wait_for 5 laid_out "$layout" "${games[@]}" ||
            fail "$layout: the windows were not arranged:$(describe_frames "${games[@]}")"
        echo "$layout:$(describe_frames "${games[@]}")"
        screenshot "layout-$layout"
        [[ $layout != stacked ]] || badges_with_stacked
        end_program
    done

    # How soon a badge follows its window, with the windows left where they are.
    start_program_with leave 0 || return
    wait_for 3 badges_at_corners "${games[@]}" || fail "Leave them: the badges are not at their windows"
    local badge
    read -r -a badge <<<"$(badge_of 1)"
    "$native/tests/x11/tarnwhistle_x11_probe" badge-lag "$(x_window_of "${games[0]}")" "${badge[0]}" 20 ||
        fail "badge 1 did not follow its window"
    end_program
}

# The median time from a SPACE release to the new active window, for the Wine clients and then,
# with the clients closed, for three native stand-in windows; and for the same stand-ins with the
# bare switcher instead (raw XInput2 events, the client list, a thread, 50 ms, the activation
# request), the floor of this desktop.
measure_latency() {
    local probe=$native/tests/x11/tarnwhistle_latency_probe
    start_switcher harness "$native/tests/x11/tarnwhistle_x11_harness" || return
    put_in_front "${cycle[0]}"
    echo "Wine clients: $("$probe" "$LATENCY_SWITCHES")"
    end_wine
    open_windows native --count 3 --class GxWindowClass --size 240x160 --origin 1000,40
    activate "${window_ids[0]}"
    echo "Native stand-ins: $("$probe" "$LATENCY_SWITCHES")"
    kill -TERM "$switcher"
    start_switcher bare "$native/tests/x11/tarnwhistle_bare_switcher" || return
    activate "${window_ids[0]}"
    echo "Bare switcher, native stand-ins: $("$probe" "$LATENCY_SWITCHES")"
    kill -TERM "$switcher"
}

# Starts a switcher (the harness or the bare one) as $switcher, and waits until it is ready.
start_switcher() {
    local name=$1
    shift
    "$@" >"$out/$name-latency.out" 2>&1 &
    switcher=$!
    started+=($switcher)
    wait_for 10 file_has_line "$out/$name-latency.out" ready || { fail "$name not ready"; return 1; }
}

# Openbox tells why it focuses a window or does not; kept beside the timeline.
if [[ -z ${desktop:-} && -z ${window_manager:-} ]]; then
    window_manager="openbox --sm-disable --debug --debug-focus" window_manager_log=$out/openbox.log
fi
start_desktop
# One timeline of the run in desktop-watch.txt: requests and changes of the active window, the
# keys, the test's steps (mark) and, in the clients' logs, their activations, all on one clock.
exec {marks}> >(exec "$native/tests/x11/tarnwhistle_desktop_watch" >"$out/desktop-watch.txt" 2>&1)
started+=($!)
wait_for 10 file_has_line "$out/desktop-watch.txt" ready || { cat "$out/desktop-watch.txt" >&2; exit 1; }
started_at=$SECONDS
pids=()
for prefix in a b; do
    (export WINEPREFIX=$out/$prefix/prefix; wineboot -i >"$out/$prefix/wineboot.log" 2>&1; wineserver -w) &
    pids+=($!)
done
wait "${pids[@]}"
echo "Two Wine prefixes in $((SECONDS - started_at)) s on display $DISPLAY"

for number in 1 2 3; do
    start_client "$number"
done
for number in 1 2 3; do
    wait_for 30 file_has_line "$out/game$number.out" ready ||
        { show_log "game$number.err"; echo "Game $number did not open" >&2; exit 1; }
done
wait_for 10 has_x_windows || { echo "the game windows did not appear on the X display" >&2; exit 1; }
for number in 1 2 3; do
    echo "Game $number (${client_of_game[$number]}): $(xprop -id "$(x_window_of "$number")" WM_CLASS)"
done
# The program visits the windows in ascending order of their X window ids.
mapfile -t cycle < <(for number in 1 2 3; do echo "$(($(x_window_of "$number"))) $number"; done |
    sort -n | cut -d ' ' -f 2)

with_the_program
with_each_method
with_cycling_keys
with_proton_clients
[[ -n ${desktop:-} ]] || with_a_client_on_another_workspace  # GNOME and KDE keep workspaces of their own
with_eve_client
# Last of the checks: the layouts leave the clients where they put them. Not where switches are
# timed: those are timed on the windows as they were.
[[ -n "${LATENCY_SWITCHES:-}" ]] || with_layouts
[[ -z "${LATENCY_SWITCHES:-}" ]] || measure_latency

echo "On ${desktop:-${window_manager%% *}}: switches $switches_made/$switches_tried, typed keys arrived $keys_arrived/$keys_typed"
((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
echo "Wine clients: passed in $((SECONDS - started_at)) s"
