#!/usr/bin/env bash
# A player's evening with the native program and game clients under Wine, each client its own
# process, measured from outside: "Main and row" with swap on switch, the number badges, "Screen
# order" numbering and F9 as the arrange key, on three stand-in clients in two Wine prefixes.
#
# Ten switches, each swapping the window switched to into the main place while the row holds the
# others in their number order; a client minimised and brought back by SPACE takes the main place
# (with openbox's minimise animation on, which moves the frame); a client the player maximised is
# left so while the layout is kept, and F9 pressed in a game un-maximises and places it, the F9
# still reaching the game; a restart with the same clients running keeps every number and place,
# the main place's window included; a client closed mid-team leaves its number free (the others
# keep theirs, the chord for it brings nothing) and a newcomer takes it; the newcomer resizes its
# own window 8 s after it opened, as a client does once it has loaded, and is put back.
#
#   tests/x11/players_evening.sh [native-build-dir] [windows-build-dir]   (default: build, build-win)
# With desktop=mutter (GNOME) or desktop=kwin (KDE) it runs on that Wayland compositor, headless,
# with the clients and the program on its Xwayland, instead of Xvfb with openbox.
# Leaves the logs in <native-build-dir>/players-evening/ (players-evening-<desktop>/ on a compositor).

suite=players-evening first_display=300
source "$(dirname "${BASH_SOURCE[0]}")/wine_clients_session.sh"

probe=$native/tests/x11/tarnwhistle_x11_probe

# `seen[GAME]` for each game given: the number its badge reads, the badge being at its client
# corner; false while a game has no badge there. A badge follows its window a moment after it
# moved: while windows trade places a badge may still be at the other's corner.
read_numbers() {
    local game tree n badge corner
    local -A read=()
    tree=$(xwininfo -root -tree 2>/dev/null)
    for game in "$@"; do
        read -r -a corner <<<"$(client_corner_of "$game")"
        for n in 1 2 3 4 5 6; do
            read -r -a badge <<<"$(awk -v name="\"$n\":" '$2 == name { split($NF, at, "+"); print at[2], at[3]; exit }' <<<"$tree")"
            [[ ${#badge[@]} -eq 2 && "${badge[*]}" == "${corner[*]}" ]] && read[$game]=$n
        done
        [[ -n ${read[$game]:-} ]] || return 1
    done
    seen=()
    for game in "$@"; do
        seen[$game]=${read[$game]}
    done
}
declare -A seen number

# Whether the badges read the numbers that the games are known to have.
numbers_as_known() {
    local game
    read_numbers "$@" || return 1
    for game in "$@"; do
        [[ ${seen[$game]} == "${number[$game]:-}" ]] || return 1
    done
}

# `number[GAME]` for each game given, once the badges have read the same for a second on end (after
# a change of the numbers).
learn_numbers() {
    read_numbers "$@" || return 1
    local game
    number=()
    for game in "$@"; do
        number[$game]=${seen[$game]}
    done
    settles 5 numbers_as_known "$@"
}

# Where the badges are, for a failure's message.
describe_badges() {
    local n
    for n in 1 2 3 4 5 6; do
        [[ -z "$(badge_of "$n")" ]] || printf ' badge %s at %s;' "$n" "$(badge_of "$n" | cut -d ' ' -f 2-)"
    done
}

# The game known to hold number `n`.
game_numbered() {
    local game
    for game in "${!number[@]}"; do
        ((number[$game] == $1)) && { echo "$game"; return; }
    done
}

# Whether `main` holds the main place (the frame at the top of the work area, as wide as the main
# place is) and the others the row below it, left to right in their numbers' order, each with its
# badge; `numbers` is what the player reads, "main: 3, row: 1 2" (set also when it fails).
in_main_and_row() {
    local main=$1
    shift
    local games=("$main" "$@") work frame game row=()
    numbers="not all numbered as known"
    numbers_as_known "${games[@]}" || return 1
    read -r -a work <<<"$(work_area)"
    read -r -a frame <<<"$(frame_of "$main")"
    numbers="main: ${number[$main]}, row:"
    while read -r _ game; do
        row+=("$game")
        numbers+=" ${number[$game]}"
    done < <(for game in "$@"; do echo "$(frame_of "$game" | cut -d ' ' -f 1) $game"; done | sort -n)
    ((frame[1] == work[1])) && [[ "${frame[*]}" == "$main_place" ]] && laid_out row "${games[@]}" || return 1
    local i
    for ((i = 1; i < ${#row[@]}; i++)); do
        ((number[${row[i - 1]}] < number[${row[i]}])) || return 1
    done
}

is_maximised() { xprop -id "$(x_window_of "$1")" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_VERT; }

is_minimised() { xprop -id "$(x_window_of "$1")" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }

# Whether `condition` holds at every look for `seconds`: what the program must leave alone.
holds_for() {
    local until=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    while ((${EPOCHREALTIME/./} < until)); do
        "$@" || return 1
        sleep 0.05
    done
}

# Whether `condition` comes to hold for a second on end within `seconds`.
settles() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds)) since=""
    while ((SECONDS <= deadline)); do
        if "$@"; then
            [[ -n $since ]] || since=${EPOCHREALTIME/./}
            ((${EPOCHREALTIME/./} - since >= 1000000)) && return
        else
            since=""
        fi
        sleep 0.05
    done
    return 1
}

# Game `game` in front once the program's window, opened in front and minimised, has left the
# front to a game window (the window manager picks one).
back_in_front() {
    wait_for 3 eval '[[ "$(game_in_front)" == Game* ]]' || fail "the program's window kept the front"
    put_in_front "$1"
}

# The frames of the games given, one "game: left top right bottom" a line.
frames_of() {
    local game
    for game in "$@"; do
        echo "$game: $(frame_of "$game")"
    done
}

# The switch `what` (the trigger's key code and the command that types it) from the game in front
# to `to`, which must then hold the main place with the others in the row in number order.
swap_to() {
    local to=$1 vk=$2 what=$3
    shift 3
    local from=$front others=() game
    expect_switch "$from" "$to" "$vk" "$what" "$@"
    front=$to
    for game in "${team[@]}"; do
        [[ $game == "$to" ]] || others+=("$game")
    done
    wait_for 3 in_main_and_row "$to" "${others[@]}" ||
        fail "$what: Game $to does not hold the main place with the row in number order ($numbers):$(describe_frames "${team[@]}")$(describe_badges)"
}

# The game after the front one in number order, as SPACE visits them.
next_by_number() {
    local n=${number[$front]} highest=0 game
    for game in "${team[@]}"; do
        ((number[$game] > highest)) && highest=${number[$game]}
    done
    for ((n = n % highest + 1; ; n = n % highest + 1)); do
        game=$(game_numbered "$n")
        [[ -n $game ]] && { echo "$game"; return; }
    done
}

# Ten switches, each swapping: SPACE twice (the next number), then the chord for the number before,
# and so on; every number takes the main place from both others.
ten_swaps() {
    local step n to
    for ((step = 0; step < 10; step++)); do
        n=$(((number[$front] + (step % 3 == 2 ? 1 : 0)) % 3 + 1))
        to=$(game_numbered "$n")
        if [[ $to == "$(next_by_number)" ]]; then
            swap_to "$to" 0x20 "swap $((step + 1)), SPACE" press_space
        else
            swap_to "$to" "$(printf '0x%x' $((0x6f + n)))" "swap $((step + 1)), shift+control+F$n" press_shift_control "F$n"
        fi
    done
}

# Openbox's minimise animation moves a frame while the window goes and comes back: on, as it is
# by default; the store that openbox reads here is the first one of the XDG folders that has one.
animation_is_on() {
    local folder
    for folder in "$XDG_CONFIG_HOME" ${XDG_CONFIG_DIRS:-/etc/xdg}; do
        [[ -e $folder/openbox/rc.xml ]] || continue
        grep -q '<animateIconify>yes</animateIconify>' "$folder/openbox/rc.xml"
        return
    done
}

# A row window minimised, then SPACE brings it back: it takes the main place; twice, each time
# another window.
minimised_and_back() {
    local target round
    for round in 1 2; do
        target=$(next_by_number)
        mark "minimise Game $target"
        xdotool windowminimize "$(x_window_of "$target")"
        wait_for 3 is_minimised "$target" || { fail "Game $target was not minimised"; return; }
        sleep 0.5  # the window manager's animation, and a look of the program's at the window gone
        swap_to "$target" 0x20 "SPACE to the minimised Game $target" press_space
    done
}

# The player maximises a row window as a double click on its title does, it in front: the layout,
# kept, leaves it so; F9 pressed in it un-maximises and places it, the F9 reaching it, and with
# "Screen order" numbers the windows by place afresh.
maximised_and_arranged() {
    local target keys
    # Number 1 in the row: in the main place it shows that F9 numbered the windows afresh.
    ((number[$front] != 1)) || swap_to "$(next_by_number)" 0x20 "SPACE, number 1 to the row" press_space
    target=$(next_by_number)
    put_in_front "$target"
    front=$target
    mark "maximise Game $target"
    "$probe" maximise "$(x_window_of "$target")"
    wait_for 3 is_maximised "$target" || { fail "Game $target was not maximised"; return; }
    holds_for 1 is_maximised "$target" || fail "the layout, kept, un-maximised Game $target"
    keys=$(key_messages_of "$target" 0x78)
    mark "F9 in Game $target"
    press_key F9
    wait_for 3 has_key_messages "$target" 0x78 $((keys + 2)) || fail "the F9 did not reach Game $target"
    wait_for 3 eval '! is_maximised "$target"' || { fail "F9 left Game $target maximised"; return; }
    # Arranged afresh: the main place's window is number 1, whichever it was. Wine moves a client
    # restored from maximised back itself, its client area's corner where its frame's was (Wine
    # sets static gravity), and holds it there for a while, whatever the window manager is asked:
    # the row is checked at the next swap, which places it.
    number_1_in_main_place() {
        local game
        read_numbers "${team[@]}" || return 1
        for game in "${team[@]}"; do
            ((seen[$game] != 1)) || [[ "$(frame_of "$game")" == "$main_place" ]] || return 1
        done
    }
    # Held for a second: while the badges take their new numbers, some read old ones.
    settles 5 number_1_in_main_place ||
        fail "after F9: number 1 is not in the main place:$(describe_frames "${team[@]}")$(describe_badges)"
    learn_numbers "${team[@]}" || fail "after F9: the badges did not settle"
    front=$(game_numbered 1)
    put_in_front "$front"
}

# The program quits and starts again with the same clients: numbers and places stay, the main
# window's too.
restarted() {
    local before_numbers before_frames game
    swap_to "$(game_numbered 3)" 0x72 "shift+control+F3 before the restart" press_shift_control F3
    before_numbers=$(for game in "${team[@]}"; do echo "$game: ${number[$game]}"; done)
    before_frames=$(frames_of "${team[@]}")
    mark "restart"
    end_program
    restart_program evening || return
    back_in_front "$front"
    same_as_before() {
        read_numbers "${team[@]}" &&
            [[ "$(for game in "${team[@]}"; do echo "$game: ${seen[$game]}"; done)" == "$before_numbers" &&
                "$(frames_of "${team[@]}")" == "$before_frames" ]]
    }
    settles 6 same_as_before ||
        fail "after the restart: numbers $(for game in "${team[@]}"; do echo -n "${seen[$game]:-none} "; done)and frames $(frames_of "${team[@]}" | tr '\n' ';'), before: $(tr '\n' ' ' <<<"$before_numbers")and $(tr '\n' ';' <<<"$before_frames")"
}

# Number 2's client closes; the others keep their numbers, the chord for 2
# brings nothing, and a newcomer takes 2. The newcomer resizes its window itself 8 s after it
# opened and is put back into its place.
closed_and_newcomer() {
    local gone kept=() game before_numbers
    gone=$(game_numbered 2)
    [[ $gone != "$front" ]] || swap_to "$(game_numbered 1)" 0x70 "shift+control+F1" press_shift_control F1
    for game in "${team[@]}"; do
        [[ $game == "$gone" ]] || kept+=("$game")
    done
    before_numbers=$(for game in "${kept[@]}"; do echo -n "${number[$game]} "; done)
    mark "close Game $gone, number 2"
    # Closed as a player closes it, its process ending with its window: Wine makes a client's X
    # window anew when only its X connection is cut.
    "$probe" close "$(x_window_of "$gone")"
    wait_for 10 eval '[[ -z "$(x_window_of "$gone")" ]]' || { fail "Game $gone did not end"; return; }
    kept_numbers() { numbers_as_known "${kept[@]}" && laid_out row "${kept[@]}"; }
    wait_for 3 kept_numbers ||
        fail "after number 2 went: numbers $(for game in "${kept[@]}"; do echo -n "${seen[$game]:-none} "; done)instead of $before_numbers:$(describe_frames "${kept[@]}")"
    team=("${kept[@]}")
    unset "number[$gone]"
    expect_no_chord 2

    start_client 6 --resize-after 8
    wait_for 30 file_has_line "$out/game6.out" ready && wait_for 10 has_x_windows 6 ||
        { fail "Game 6 did not open"; return; }
    team+=(6)
    number[6]=2
    newcomer_numbered_2() { numbers_as_known "${team[@]}" && laid_out row "${team[@]}"; }
    wait_for 5 newcomer_numbered_2 ||
        fail "the newcomer is number ${seen[6]:-none}, not the free 2:$(describe_frames "${team[@]}")"
    local place
    place=$(frame_of 6)
    wait_for 15 file_has_line "$out/game6.out" "resized 6" || { fail "Game 6 did not resize itself"; return; }
    mark "Game 6 resized itself"
    wait_for 3 eval '[[ "$(frame_of 6)" == "$place" ]]' ||
        fail "Game 6 resized itself to $(frame_of 6) and was not put back at $place"
}

# The chord for a free number brings nothing, and the game in front receives it.
expect_no_chord() {
    local keys activations=() game vk front_window
    vk=$(printf '0x%x' $((0x6f + $1)))
    for game in "${team[@]}"; do
        activations[game]=$(activations_of "$game")
    done
    keys=$(key_messages_of "$front" "$vk")
    # By its id: a search by name can miss a window while another client's windows are going.
    front_window=$(x_window_of "$front")
    mark "shift+control+F$1 for the free number $1"
    press_shift_control "F$1"
    sleep 0.5
    is_active "$front_window" || fail "the chord for the free number $1 brought $(game_in_front), not left Game $front in front"
    for game in "${team[@]}"; do
        ((game == front || $(activations_of "$game") == activations[game])) ||
            fail "the chord for the free number $1 activated Game $game"
    done
    (($(key_messages_of "$front" "$vk") == keys + 2)) || fail "Game $front did not receive its chord"
}

open_wine_clients
if [[ -z ${desktop:-} ]]; then
    animation_is_on || fail "openbox's minimise animation is off"
fi
team=("${cycle[@]}")
start_program_with evening 1 windowOrder=1 arrangeKey=F9 || exit 1
back_in_front "${team[0]}"
front=${team[0]}
if wait_for 5 laid_out row "${team[@]}" && wait_for 3 read_numbers "${team[@]}" && learn_numbers "${team[@]}"; then
    main_place=$(frame_of "$(for game in "${team[@]}"; do echo "$(frame_of "$game" | cut -d ' ' -f 2) $game"; done | sort -n | head -n 1 | cut -d ' ' -f 2)")
    echo "Main and row:$(describe_frames "${team[@]}"); numbers $(for game in "${team[@]}"; do echo -n "Game $game: ${number[$game]} "; done)"
    # The game in front may be in the row: the first switch brings the order the rest assume.
    ten_swaps
    minimised_and_back
    maximised_and_arranged
    restarted
    closed_and_newcomer
else
    fail "Main and row: the windows were not arranged:$(describe_frames "${team[@]}")"
fi
end_program
finish_wine_clients "A player's evening"
