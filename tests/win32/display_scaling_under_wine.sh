#!/usr/bin/env bash
# The packed Windows program at the display scales Windows offers, under Wine: 100 %, 125 %, 150 %
# and 200 % (96, 120, 144 and 192 DPI, Wine's LogPixels). At each the program's window must be the
# scale times the form's 340 x 636 pixels, and every label, check box, button and group title must
# show its whole text (tarnwhistle_form_fit checks each widget's text against its size). On a
# 1366 x 768 laptop screen at 100 % and a 1080-line screen at 150 % the whole window, unscrolled,
# must keep inside the screen.
#   tests/win32/display_scaling_under_wine.sh [build-dir]   (default: build-winapp, made by
#                                                            scripts/package-windows.sh)
# Leaves the logs and screenshot-<dpi>.png (screenshot-<dpi>-short.png) in <build-dir>/display-scaling/.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-winapp}" && pwd) || exit 1
out=$build/display-scaling
package=$build/tarnwhistle-windows-x64

"$root/scripts/ensure-packages.sh" wine wine64 xvfb openbox xdotool x11-utils imagemagick || exit 1
cmake --build "$build" --parallel "$(nproc)" --target windows_package tarnwhistle_form_fit >"$out.build.log" 2>&1 ||
    { tail -n 40 "$out.build.log" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/prefix"
# The check beside the package's DLLs, so that it loads the same Qt as the program.
cp -r "$package" "$out/program"
cp "$build/tests/app/tarnwhistle_form_fit.exe" "$out/program/"
export WINEPREFIX=$out/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

first_display=140
screen_size=1920x1400  # room for the window at 200 %: 680 x 1272 and its frame
source "$root/tests/x11/desktop_session.sh"
wine_prefixes+=("$WINEPREFIX")

program_window() { xdotool search --name '^Tarnwhistle 1\.2d$' 2>/dev/null | head -n 1; }
has_program_window() { [[ -n "$(program_window)" ]]; }
x_size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'; }

# The DPI that Windows programs see; Wine reads it when the prefix's server starts.
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >>"$out/reg.log" 2>&1
    wineserver -w
}

# Starts the program as players do and waits for its window; without one, ends the prefix's
# server, which the next DPI setting waits for.
open_program() {
    local run=$1
    wine "$out/program/tarnwhistle.exe" >"$out/program-$run.out" 2>"$out/program-$run.err" &
    started+=($!)
    if ! wait_for 30 has_program_window; then
        fail "$run: the program's window did not open"
        wineserver -k
        return 1
    fi
    sleep 1  # the first status tick fills the status line
}

# Takes the screenshot, then ends the program with the prefix's server, so that the next run starts
# a new one.
close_program() {
    import -window root "$out/screenshot-$1.png"
    wineserver -k
    wineserver -w
}

# The form's own check, then the program as players start it, measured from outside.
check_scale() {
    local dpi=$1 factor expected width height status=0
    factor=$(awk -v dpi="$dpi" 'BEGIN { print dpi / 96 }')
    set_dpi "$dpi"
    wine "$out/program/tarnwhistle_form_fit.exe" "$factor" >"$out/form-fit-$dpi.out" 2>"$out/form-fit-$dpi.err" ||
        status=$?
    wineserver -w
    sed "s/^/  $dpi DPI: /" "$out/form-fit-$dpi.out"
    ((status == 0)) || fail "$dpi DPI: the form does not fit its texts or its size (exit $status)"

    open_program "$dpi" || return
    read -r width height < <(x_size_of "$(program_window)")
    expected=$(awk -v f="$factor" 'BEGIN { printf "%d %d", f * 340 + 0.5, f * 636 + 0.5 }')
    echo "  $dpi DPI: the program's window is $width x $height pixels, the form at $factor is $expected"
    awk -v w="$width" -v h="$height" -v e="$expected" 'BEGIN {
        split(e, x, " "); dw = w - x[1]; dh = h - x[2]
        exit !(dw * dw <= 9 && dh * dh <= 9) }' ||
        fail "$dpi DPI: the program's window is $width x $height, not $expected (within 3 pixels)"
    close_program "$dpi"
}

# On the smallest screens the form is laid out for: the window at its full size, nothing scrolled,
# and inside the screen with its frame.
check_short_screen() {
    local dpi=$1 window top height client expected
    set_dpi "$dpi"
    open_program "$dpi-short" || return
    window=$(program_window)
    client=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
    expected=$(awk -v f="$dpi" 'BEGIN { printf "%d", f / 96 * 636 + 0.5 }')
    ((client >= expected - 2 && client <= expected + 2)) ||
        fail "$dpi DPI on $screen_size: the window is $client pixels tall, expected $expected: it scrolls"
    read -r top height < <(xwininfo -frame -id "$window" |
        awk '/Absolute upper-left Y:/ { y = $4 } /Height:/ { h = $2 } END { print y, h }')
    echo "  $dpi DPI on $screen_size: the window with its frame spans lines $top to $((top + height))"
    ((top >= 0 && top + height <= ${screen_size#*x})) ||
        fail "$dpi DPI on $screen_size: the window does not keep inside the screen"
    close_program "$dpi-short"
}

# Ends this desktop, so that the next start_desktop begins another, of another size.
end_desktop() {
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null
    done
    wait 2>/dev/null
    started=()
}

start_desktop
started_at=$SECONDS
wineboot -i >"$out/wineboot.out" 2>&1
wineserver -w
echo "Fresh Wine prefix in $((SECONDS - started_at)) s on display $DISPLAY"
for dpi in 96 120 144 192; do
    check_scale "$dpi"
done
end_desktop
for small in 1366x768:96 1920x1080:144; do
    screen_size=${small%:*}
    start_desktop
    check_short_screen "${small#*:}"
    end_desktop
done
echo "Screenshots: $out/screenshot-{96,120,144,192,96-short,144-short}.png"
((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
echo "Display scaling under Wine: passed in $((SECONDS - started_at)) s"
