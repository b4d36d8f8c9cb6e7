#!/usr/bin/env bash
# The program as a desktop user meets it: usage: desktop_test.sh PROGRAM SCREEN WM, with SCREEN
# as Xvfb takes it (1280x1024x24: no 1024 x 768 mode) and WM openbox or none.
#   - a burst of ten 10-pixel motions (one xdotool run, no delays) turns the yaw by 10 degrees
#     within 1;
#   - in a window with a free cursor, a click far from the centre starts mouse look and one
#     10-pixel move after it turns the yaw by 1 degree;
#   - a fast 200 x 100 drag moves the window by exactly that;
#   - full screen shows the whole picture with the counter at its top left (on a larger screen,
#     4:3 with black bars), and so does the 1024 x 768 window after Alt+Enter.
. "$(dirname "$0")/common.sh"
SCREEN="${2:-1280x1024x24}"
WM="${3:-openbox}"

start_xvfb "$SCREEN" || fail "no Xvfb"
if [ "$WM" = openbox ]; then start_openbox || fail "no window manager"; fi
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
start_program
wait_until 30 has_window_named OpenGL || fail "no window"
win=$(window_named OpenGL)
xdotool windowfocus --sync "$win" 2>/dev/null || true

# The newest progress line written after mark().
LINES_BEFORE=0
mark() { LINES_BEFORE=$(grep -c '^waterroom: [0-9]* frames,' "$WORK/stderr" || true); }
newest() { grep '^waterroom: [0-9]* frames,' "$WORK/stderr" | tail -n +$((LINES_BEFORE + 1)) | tail -n 1; }
have_new_line() { [ -n "$(newest)" ]; }
yaw_now() { newest | sed -E 's/.*, yaw (-?[0-9.]+),.*/\1/'; }
# yaw_after ACTION...: runs the action, waits for two fresh progress lines (the second one
# written after the action has surely been handled), prints the yaw.
yaw_after() {
    "$@"
    sleep 0.5
    mark; wait_until 30 have_new_line || fail "no progress after: $*"
    mark; wait_until 30 have_new_line || fail "no progress after: $*"
    yaw_now
}
# near A B TOLERANCE: |A - B| <= TOLERANCE
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }

# Screenshot of the screen area X Y W H into $WORK/$5.png.
shot() { import -window root -crop "${3}x${4}+${1}+${2}" +repage "$WORK/$5.png"; }
# The near-white pixels of the counter in the W x H area at X Y of a screenshot.
white_pixels() {
    convert "$WORK/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -fx '(r>0.97&&g>0.97&&b>0.97)?1:0' \
        -format '%[fx:round(mean*w*h)]' info:
}
mean_of() { convert "$WORK/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -format '%[fx:mean]' info:; }
window_position() { xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'; }
fullscreen() { [ "$(xwininfo -id "$win" | awk '/Width:/ {print $2}')" = "$screen_w" ]; }
windowed() { [ "$(xwininfo -id "$win" | awk '/Width:/ {print $2}')" = 1024 ]; }

mark; wait_until 60 have_new_line || fail "no frames"
wait_until 10 fullscreen || fail "not full screen at start"

# --- Full screen: the picture at the screen's size (4:3, centred), the counter at its top left.
top=$(( (screen_h - screen_w * 3 / 4) / 2 ))
pic_h=$(( screen_w * 3 / 4 ))
[ "$top" -ge 0 ] || fail "this test expects a screen no wider than 4:3"
sleep 1
shot 0 0 "$screen_w" "$screen_h" full
n=$(white_pixels full 0 "$top" 160 50)
[ "$n" -ge 30 ] || fail "full screen: no counter at the picture's top left ($n white pixels)"
if [ "$top" -gt 0 ]; then
    m=$(mean_of full 0 0 "$screen_w" "$top")
    near "$m" 0 0.01 || fail "full screen: the bar above the picture is not black (mean $m)"
fi
m=$(mean_of full 0 $((top + pic_h / 2)) "$screen_w" $((pic_h / 2)))
near "$m" 0 0.02 && fail "full screen: the lower half of the picture is black"
echo "full screen: counter shown ($n white pixels), picture at 0,$top ${screen_w}x$pic_h"

# --- A burst of motion in mouse look: ten 10-pixel moves at once.
before=$(yaw_after true)
burst=(); for _ in $(seq 10); do burst+=(mousemove_relative -- 10 0); done
after=$(yaw_after xdotool "${burst[@]}")
near "$after" "$(awk -v b="$before" 'BEGIN {print b + 10}')" 1 || fail "a burst of 100 pixels turned the yaw from $before to $after"
echo "burst: yaw $before -> $after"

# --- Into a window (Alt+Enter), free cursor (Esc): the whole 1024 x 768 frame, the counter.
xdotool key alt+Return
wait_until 10 windowed || fail "Alt+Enter did not switch to a window"
xdotool key Escape
sleep 1.5
read -r wx wy < <(window_position)
shot "$wx" "$wy" 1024 768 window
n=$(white_pixels window 0 0 160 50)
[ "$n" -ge 30 ] || fail "window after Alt+Enter: no counter at the top left ($n white pixels)"
m=$(mean_of window 0 384 1024 384)
near "$m" 0 0.02 && fail "window after Alt+Enter: the lower half is black"
echo "window at $wx,$wy: counter shown ($n white pixels)"

# --- A click far from the centre starts mouse look there; one 10-pixel move turns by 1 degree.
before=$(yaw_after xdotool mousemove $((wx + 100)) $((wy + 100)) click 1)
after=$(yaw_after xdotool mousemove_relative -- 10 0)
near "$after" "$(awk -v b="$before" 'BEGIN {print b + 1}')" 0.15 || fail "after a click at 100,100 a 10-pixel move turned the yaw from $before to $after"
echo "click far from the centre, then 10 pixels: yaw $before -> $after"

# --- A fast drag with a free cursor moves the window by exactly the pointer's travel.
xdotool key Escape
sleep 1
read -r wx wy < <(window_position)
drag=(); for _ in $(seq 10); do drag+=(mousemove_relative -- 20 10); done
xdotool mousemove $((wx + 300)) $((wy + 300)) mousedown 1 "${drag[@]}" mouseup 1
moved_by_drag() { [ "$(window_position)" = "$((wx + 200)) $((wy + 100))" ]; }
wait_until 20 moved_by_drag || fail "a fast 200 x 100 drag moved the window from $wx,$wy to $(window_position)"
sleep 1
moved_by_drag || fail "the window kept moving after the drag: $(window_position)"
echo "fast drag: window $wx,$wy -> $(window_position)"

xdotool key Escape
wait_for_exit 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Esc"
echo "PASS: desktop on $SCREEN with WM $WM: burst, click, drag, full screen and window pictures"
