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
# program on its Xwayland, instead of Xvfb with openbox; with desktop=mutter-x11 on Xvfb with GNOME's
# compositor as its window manager. It ends with the count of switches made and of typed keys that
# arrived.
# Leaves the logs in <native-build-dir>/wine-clients/ (wine-clients-<desktop>/ on a compositor).

suite=wine-clients first_display=110
source "$(dirname "${BASH_SOURCE[0]}")/wine_clients_session.sh"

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

open_wine_clients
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

finish_wine_clients "Wine clients"
