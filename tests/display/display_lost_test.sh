#!/usr/bin/env bash
# When the X server goes away under the running program, it says so and ends with a failure
# status instead of hanging.
. "$(dirname "$0")/common.sh"

start_xvfb 1024x768x24 || fail "no Xvfb"
start_program
wait_until 30 has_window_named OpenGL || fail "no window"
frames_above_zero() { local n; n=$(frames_logged); [ -n "$n" ] && [ "$n" -gt 0 ]; }
wait_until 60 frames_above_zero || fail "no frames were rendered"

kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
wait_for_exit 30
[ "$EXIT_STATUS" -ne 0 ] || fail "exit status 0 after losing the display"
grep -q 'the connection to the display was lost' "$WORK/stderr" || fail "no message about the lost display"
echo "PASS: lost display, exit status $EXIT_STATUS"
