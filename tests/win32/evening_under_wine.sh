#!/usr/bin/env bash
# The packaged Windows program through a team's evening in Wine's virtual desktop, with "Main and
# row", swap on switch, the number badges, "Screen order" and an arrange key (F9), measured from
# another process (win32_layout_probe) and played with the mouse from outside: the program starts
# first and three stand-in clients, each its own process, come one after another and resize
# themselves 8 s after they opened, as real clients do once they have loaded, and are put back;
# a switch with the "Slow" method to a minimised client restores it into the main place; a
# client dragged by its title bar stays where the player put it, its badge with it during the drag
# and after; a maximised client stays maximised until the arrange key un-maximises and places it;
# ten swaps keep the row in number order; a restart with the same clients keeps every number and
# place, the main place's too; a client closed leaves its number free, the others keep theirs, and
# a new client takes the free one.
#   tests/win32/evening_under_wine.sh [build-dir] [program-folder]
#     build-dir: default build-winapp, made by scripts/package-windows.sh; its tools are used
#     program-folder: another build of the program to try with the same tools and steps (default:
#                     build-dir's package folder)
# Leaves the logs, the probe's reports and a screenshot of each failed step in
# <build-dir>/evening-under-wine/.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-winapp}" && pwd) || exit 1
out=$build/evening-under-wine
package=$(cd "${2:-$build/tarnwhistle-windows-x64}" && pwd) || exit 1
program_title="Tarnwhistle $(sed -n 's/.*kProgramVersion\[\] = "\(.*\)";/\1/p' "$root/app/help_texts.h")"

first_display=70
source "$root/tests/win32/wine_program_session.sh"

# The probe's report of one step in <step>.txt; on a failure shown, with a screenshot beside it.
probe_step() {
    local step=$1
    shift
    wine "$probe" "$@" >"$out/$step.txt" 2>&1 && return
    cat "$out/$step.txt" >&2
    import -window root "$out/$step.png"
    return 1
}

# The probe's lines, one per game: "game K number N at L,T,R,B title X,Y[ maximised|minimised]".
# Into a file: Wine's output is never piped, as a helper process it starts may keep the pipe open.
team_lines() {
    wine "$probe" team >"$out/team.txt" 2>&1
    tr -d '\r' <"$out/team.txt"
}
team_line() { team_lines | grep "^game $1 "; }
number_of() { team_line "$1" | awk '{ print $4 }'; }
# The game of number N.
game_numbered() { team_lines | awk -v n="$1" '$4 == n { print $2 }'; }
# Each game's number and place, without what the player sees of its title bar.
team() { team_lines | sed 's/ title [0-9,-]*//'; }
all_resized() { (($(cat "$out"/game[123].out | grep -c '^resized ') == 3)); }

# Drags Game K by its title bar by dx,dy with the X pointer in the virtual desktop, in steps with
# the button held, as a player's hand does; Wine draws the frames there and runs the move itself.
# `while_held` runs before the button is let go.
drag_title_bar() {
    local game=$1 dx=$2 dy=$3 while_held=$4 x y step desktop_x desktop_y
    # Where the window manager has the desktop's inside: xdotool's geometry counts the frame twice.
    read -r desktop_x desktop_y < <(xwininfo -id "$(xdotool search --name 'Wine desktop$' | head -n 1)" |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { print x, $NF }')
    IFS=, read -r x y < <(team_line "$game" | sed 's/.* title \([0-9-]*,[0-9-]*\).*/\1/')
    x=$((desktop_x + x)) y=$((desktop_y + y))
    xdotool mousemove "$x" "$y" mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x + dx * step / 10)) $((y + dy * step / 10))
        sleep 0.05
    done
    $while_held
    xdotool mouseup 1
}

badge_follows_during_drag() {
    probe_step badges-during-drag badges-in-place 3 || fail "a dragged client's badge did not follow it during the drag"
}

start_desktop
make_prefix
use_virtual_desktop 1280x760
for value in layout=1 swapOnSwitch=true showNumbers=true windowOrder=1 arrangeKey=F9; do
    set_setting "${value%%=*}" "${value#*=}"
done

# The program first, the clients after it: each client's own resize comes long after the layout
# placed it.
start_program has_loaded_style
client_options=(--resize-after 8)
start_games 1 2 3
probe_step layout check main-and-row 5 || fail "the clients that came did not take Main and row"
probe_step badges badges-in-place 3 || fail "the badges are not at their clients"

# A client's own resize, with SetWindowPos from its own process, is put back.
wait_for 20 all_resized || fail "the clients did not resize themselves"
probe_step resized check main-and-row 3 || fail "the clients that resized themselves were not put back"

# The default method, Slow: a switch to a minimised client restores it, into the main place.
probe_step minimised switch-to-minimised || fail "a switch to a minimised client did not restore it into the main place"

# The player's drag of the client numbered 3 stays where the player put it; its badge follows it
# during the drag and after.
dragged=$(game_numbered 3)
drag_title_bar "$dragged" -300 -120 badge_follows_during_drag
sleep 0.3  # Wine ends its move loop after the release
dropped=$(team_line "$dragged" | sed 's/ title .*//')
probe_step badges-after-drag badges-in-place 3 || fail "a dragged client's badge stayed behind after the drag"
sleep 1  # five ticks: a client's own move would have been put back by then
[[ "$(team_line "$dragged" | sed 's/ title .*//')" == "$dropped" ]] ||
    fail "the client the player dragged was moved from where the player put it ($dropped): $(team_line "$dragged")"
echo "dragged: $dropped"

# A maximised client stays so while the layout is kept; the arrange key un-maximises and places it.
maximised=$(game_numbered 1)
probe_step maximise maximise "$maximised" || fail "the probe could not maximise Game $maximised"
sleep 1  # five ticks of the layout's keeping
[[ "$(team_line "$maximised")" == *' maximised' ]] ||
    fail "the maximised client was not left maximised: $(team_line "$maximised")"
probe_step arrange-key key 0x78 "$maximised" || fail "the probe could not type F9"
probe_step arranged check main-and-row 3 || fail "the arrange key did not place the clients, the dragged one included"
[[ "$(team_line "$maximised")" != *' maximised' ]] ||
    fail "the arrange key left the maximised client maximised: $(team_line "$maximised")"

# Ten swaps, each to the next number: the row stays in number order.
probe_step swaps swaps 10 || fail "ten swaps did not keep the switched-to client in the main place and the row in number order"
probe_step badges-after-swaps badges-in-place 3 || fail "the badges did not follow the swaps"

# A restart with the same clients running: every number and every place kept to the pixel, the
# main place's window too.
numbers_and_main() {
    team_lines | awk '{ print $1, $2, $3, $4, $5, $6 } $6 ~ /^[0-9-]+,0,/ { main = $2 } END { print "main place: game", main }'
}
numbers_and_main_are() { [[ "$(numbers_and_main)" == "$1" ]]; }
before=$(numbers_and_main)
wine "$probe" close "$program_title" >/dev/null 2>&1
wait_for 10 program_ended || fail "the program did not end when its window was closed"
start_program has_loaded_style
wait_for 10 numbers_and_main_are "$before" ||
    fail "a restart did not keep the numbers and places; before:"$'\n'"$before"$'\n'"after:"$'\n'"$(team)"

# The client of number 2 closes: the others keep their numbers as the places close up, and a new
# client takes the free number.
closing=$(game_numbered 2)
kept=$(team | grep -v "^game $closing " | cut -d ' ' -f 1-4)
wine "$probe" close "Game $closing" >/dev/null 2>&1
probe_step closed check main-and-row 5 || fail "the places did not close up after a client closed"
numbers_are() { [[ "$(team | cut -d ' ' -f 1-4)" == "$1" ]]; }
wait_for 5 numbers_are "$kept" ||
    fail "after a client closed, the others' numbers changed; wanted:"$'\n'"$kept"$'\n'"found:"$'\n'"$(team)"
start_games 5
newcomer_numbered_2() { [[ "$(number_of 5)" == 2 ]]; }
wait_for 5 newcomer_numbered_2 || fail "the new client did not take the free number 2: $(team_line 5)"
probe_step newcomer check main-and-row 5 || fail "the new client was not placed in the row"

cat "$out"/{layout,resized,minimised,badges-during-drag,badges-after-drag,arranged,badges-after-swaps,newcomer}.txt
((failures == 0)) || exit 1
echo "Windows program's evening under Wine: passed"
