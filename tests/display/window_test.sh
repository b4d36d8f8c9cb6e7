#!/usr/bin/env bash
# The program opens a borderless 1024 x 768 window titled "OpenGL" in full screen, renders
# frames continuously, switches to a window and back on Alt+Enter, and closes on Esc with
# exit status 0.
. "$(dirname "$0")/common.sh"

start_xvfb 1024x768x24 || fail "no Xvfb"
start_openbox || fail "no window manager"
start_program

wait_until 30 has_window_named OpenGL || fail "no window named \"OpenGL\" appeared"
win=$(window_named OpenGL)

geometry=$(xwininfo -id "$win")
echo "$geometry" | grep -q 'Width: 1024' || fail "window width is not 1024: $geometry"
echo "$geometry" | grep -q 'Height: 768' || fail "window height is not 768: $geometry"
xprop -id "$win" WM_NAME | grep -q '"OpenGL"' || fail "title is not OpenGL"
xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0' || fail "the window has a frame"

fullscreen() { xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
windowed() { ! fullscreen; }
wait_until 10 fullscreen || fail "the window did not start full screen"

# Rendering goes on: the frame count keeps growing.
frames_above() { local n; n=$(frames_logged); [ -n "$n" ] && [ "$n" -gt "$1" ]; }
wait_until 60 frames_above 0 || fail "no frames were rendered"
first=$(frames_logged)
wait_until 60 frames_above "$first" || fail "rendering stopped after $first frames"

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key alt+Return
wait_until 10 windowed || fail "Alt+Enter did not switch to a window"
sleep 0.3
fullscreen && fail "the window went back to full screen by itself"
xdotool key alt+Return
wait_until 10 fullscreen || fail "a second Alt+Enter did not switch back to full screen"

before=$(frames_logged)
wait_until 60 frames_above "$before" || fail "rendering stopped after the mode switches"

xdotool key Escape
wait_for_exit 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Esc"
grep -q '^waterroom: exit after [1-9][0-9]* frames$' "$WORK/stderr" || fail "no exit line"
echo "PASS: window, frames, Alt+Enter twice, Esc"
