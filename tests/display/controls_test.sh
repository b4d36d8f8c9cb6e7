#!/usr/bin/env bash
# The controls on the real window: an arrow key moves the camera, Space hides the counter, D shows
# the previews, Enter returns to the start view, mouse motion turns the camera, Esc quits with
# exit status 0. The program's progress log (WATERROOM_FRAME_LOG) reports the state it renders.
. "$(dirname "$0")/common.sh"

start_xvfb 1024x768x24 || fail "no Xvfb"
start_program
wait_until 30 has_window_named OpenGL || fail "no window"
win=$(window_named OpenGL)
xdotool windowfocus --sync "$win" 2>/dev/null || true

# state_matches REGEX: the newest progress line, written after the last action, matches.
LINES_BEFORE=0
mark() { LINES_BEFORE=$(grep -c '^waterroom: [0-9]* frames,' "$WORK/stderr" || true); }
state_matches() {
    local newest
    newest=$(grep '^waterroom: [0-9]* frames,' "$WORK/stderr" | tail -n +$((LINES_BEFORE + 1)) | tail -n 1)
    [ -n "$newest" ] && [[ "$newest" =~ $1 ]]
}
START='camera 384.0 257.0 -383.0, pitch 30.0, yaw -48.0'

mark
wait_until 30 state_matches "$START, fps on, textures off" || fail "not at the start view: $(last_state)"

# Held keys act per frame: hold each until the state shows it (frames are slow under load).
moved() { state_matches 'frames, camera' && ! state_matches "$START"; }
mark
xdotool keydown Up
wait_until 30 moved || { xdotool keyup Up; fail "the up arrow did not move the camera: $(last_state)"; }
xdotool keyup Up

xdotool key space
mark
wait_until 30 state_matches 'fps off, textures off' || fail "Space did not hide the counter: $(last_state)"

xdotool key d
mark
wait_until 30 state_matches 'fps off, textures on' || fail "D did not show the previews: $(last_state)"
xdotool key space  # the previews show only with the counter

mark
xdotool keydown Return
wait_until 30 state_matches "$START, fps on, textures on" || { xdotool keyup Return; fail "Enter did not reset the camera: $(last_state)"; }
xdotool keyup Return

xdotool mousemove_relative -- 40 0
mark
wait_until 30 state_matches 'yaw -44.0' || fail "mouse motion did not turn the camera by 4 degrees: $(last_state)"

xdotool key Escape
wait_for_exit 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Esc"
echo "PASS: arrow, Space, D, Enter, mouse, Esc"
