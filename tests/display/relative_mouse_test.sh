#!/usr/bin/env bash
# Mouse look by relative motion (--relative-mouse, as where the pointer cannot be warped) in the
# real window: xdotool's relative motion turns the camera by 0.1 degree per pixel, vertical
# inverted, as the recentring mouse look does.
. "$(dirname "$0")/common.sh"

start_xvfb 1024x768x24 || fail "no Xvfb"
(cd "$WORK" && exec env WATERROOM_FRAME_LOG=1 "$PROGRAM" --relative-mouse 2>"$WORK/stderr" >"$WORK/stdout") &
APP_PID=$!
wait_until 30 has_window_named OpenGL || fail "no window"
win=$(window_named OpenGL)
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_until 30 grep -q '^waterroom: [0-9]* frames,' "$WORK/stderr" || fail "no frames"
sleep 0.5
xdotool mousemove_relative -- 40 0
wait_until 30 grep -q 'pitch 30.0, yaw -44.0' "$WORK/stderr" || fail "40 pixels right did not turn 4 degrees: $(last_state)"
xdotool mousemove_relative -- 0 -30
wait_until 30 grep -q 'pitch 33.0, yaw -44.0' "$WORK/stderr" || fail "30 pixels up did not tilt 3 degrees: $(last_state)"
xdotool key Escape
wait_for_exit 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Esc"
echo "PASS: relative mouse look turns 0.1 degree per pixel"
