#!/usr/bin/env bash
# SIGTERM and SIGINT end the program at any moment through the orderly close: while the
# "Missing extensions" box is up and while the demo runs, with exit status 128 + the signal
# number; the display mode is the desktop's afterwards. Under a window manager Alt+F4 closes the
# window (exit status 0).
. "$(dirname "$0")/common.sh"

start_xvfb 1280x1024x24 || fail "no Xvfb"
start_openbox || fail "no window manager"
desktop=$(xdpyinfo | awk '/dimensions:/ {print $2}')
desktop_restored() { [ "$(xdpyinfo | awk '/dimensions:/ {print $2}')" = "$desktop" ]; }

# --- While the box is shown.
start_program "MESA_EXTENSION_OVERRIDE=-GL_ATI_fragment_shader -GL_ARB_fragment_program"
wait_until 30 has_window_named "Missing extensions" || fail "no \"Missing extensions\" box appeared"
kill -TERM "$APP_PID"
wait_for_exit 20
[ "$EXIT_STATUS" -eq 143 ] || fail "SIGTERM while the box was up: exit status $EXIT_STATUS, not 143"
has_window_named "Missing extensions" && fail "the box stayed after the program ended"
grep -q '^waterroom: exit after 0 frames$' "$WORK/stderr" || fail "no orderly close behind the box"
desktop_restored || fail "the display mode was not restored"
echo "box up: SIGTERM -> 143"

# --- While the demo runs, full screen: SIGTERM, then SIGINT (as Ctrl+C in a terminal).
frames_above() { local n; n=$(frames_logged); [ -n "$n" ] && [ "$n" -gt "$1" ]; }
for signal in TERM:143 INT:130; do
    start_program
    wait_until 30 has_window_named OpenGL || fail "no window"
    wait_until 60 frames_above 0 || fail "no frames"
    kill -"${signal%%:*}" "$APP_PID"
    wait_for_exit 30
    [ "$EXIT_STATUS" -eq "${signal##*:}" ] || fail "SIG${signal%%:*} while running: exit status $EXIT_STATUS, not ${signal##*:}"
    grep -q '^waterroom: exit after [1-9][0-9]* frames$' "$WORK/stderr" || fail "SIG${signal%%:*}: no orderly close"
    wait_until 10 desktop_restored || fail "SIG${signal%%:*}: the display mode was not restored"
    has_window_named OpenGL && fail "SIG${signal%%:*}: the window stayed"
    echo "running: SIG${signal%%:*} -> $EXIT_STATUS"
done

# --- Alt+F4 is the window manager's close.
start_program
wait_until 30 has_window_named OpenGL || fail "no window"
wait_until 60 frames_above 0 || fail "no frames"
xdotool windowfocus --sync "$(window_named OpenGL)" 2>/dev/null || true
xdotool key alt+F4
wait_for_exit 30
[ "$EXIT_STATUS" -eq 0 ] || fail "Alt+F4: exit status $EXIT_STATUS"
grep -q '^waterroom: exit after [1-9][0-9]* frames$' "$WORK/stderr" || fail "Alt+F4: no orderly close"
echo "PASS: SIGTERM with the box up and running, SIGINT, Alt+F4"
