#!/usr/bin/env bash
# The demo from start through 100 frames to Esc under a private Xvfb, with LeakSanitizer on: it
# must exit 0 with no leak reported (tests/lsan.supp names the system libraries' own
# allocations that outlive the process).
. "$(dirname "$0")/common.sh"

start_xvfb 1024x768x24 || fail "no Xvfb"
start_program ASAN_OPTIONS=detect_leaks=1
wait_until 30 has_window_named OpenGL || fail "no window named \"OpenGL\" appeared"
at_least_100() { [ "$(frames_logged)" -ge 100 ] 2>/dev/null; }
wait_until 240 at_least_100 || fail "100 frames were not rendered (last: $(last_state))"
xdotool key Escape
wait_for_exit 60
grep -q 'LeakSanitizer' "$WORK/stderr" && fail "LeakSanitizer reported leaks"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Esc"
echo "PASS: $(grep -E '^waterroom: exit after' "$WORK/stderr" | tail -n 1), no leak reported"
