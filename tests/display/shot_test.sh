#!/usr/bin/env bash
# Screenshots that render their frame again: F12 in the real window on a desktop's screen
# (1280 x 1024 with a window manager: full screen letterboxed, then a window) writes PNGs whose
# text chunks (read here by ImageMagick) describe the frame, and --from-shot draws the same
# pixels from them; so does a capture. Files that are not shots are refused (bad values: unit
# tests).
. "$(dirname "$0")/common.sh"

start_xvfb 1280x1024x24 || fail "no Xvfb"
start_openbox || fail "no window manager"
start_program
wait_until 30 has_window_named OpenGL || fail "no window"
win=$(window_named OpenGL)
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_until 30 grep -q '^waterroom: [0-9]* frames,' "$WORK/stderr" || fail "no frames"

have_shots() { [ "$(grep -c '^waterroom: wrote the shot ' "$WORK/stderr")" -ge "$1" ]; }
# Somewhere else than the start, turned, with the previews and the per-pass line on; the shot is taken while the
# arrow is held, so the frame moves the camera itself.
xdotool key d t
xdotool mousemove_relative -- 30 -20
xdotool keydown Up
sleep 0.5
xdotool key F12
wait_until 30 grep -q '^waterroom: wrote the shot ' "$WORK/stderr" || { xdotool keyup Up; fail "F12 wrote no shot"; }
xdotool keyup Up
# In a window, a second one.
xdotool key alt+Return
sleep 1
xdotool key F12
wait_until 30 have_shots 2 || fail "F12 in a window wrote no shot"
xdotool key Escape
sleep 0.3
xdotool key Escape
wait_for_exit 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Esc"

shot_file() { echo "$WORK/$(grep '^waterroom: wrote the shot ' "$WORK/stderr" | sed -n "${1}p" | sed 's/^waterroom: wrote the shot //')"; }
shot="$(shot_file 1)"
windowed="$(shot_file 2)"
[ -f "$shot" ] && [ -f "$windowed" ] || fail "the shots $shot and $windowed are not there"
[ "$shot" != "$windowed" ] || fail "two shots under one name"
[[ "$(basename "$shot")" =~ ^waterroom-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] || fail "shot named $(basename "$shot")"
props="$(identify -verbose "$shot")"
for key in camera keys 'time step ms' 'animation time' 'scene clock' frame 'previous camera' \
           'frame rates' counter previews size 'window size' 'GL renderer'; do
    grep -q "^    $key: " <<<"$props" || fail "the shot has no \"$key\" text: $(grep -A30 Properties <<<"$props")"
done
grep -q '^    previews: on$' <<<"$props" || fail "the shot does not say the previews are on"
grep -q '^    pass times: ms ' <<<"$props" || fail "the shot does not hold the per-pass line"
grep -q '^    keys: forward$' <<<"$props" || fail "the shot does not say the up arrow was held"
# Full screen on 1280 x 1024 is the 4:3 picture between two bars.
grep -q '^    size: 1280x960$' <<<"$props" || fail "the full-screen shot's size is not 1280x960"
grep -q '^    window size: 1280x1024$' <<<"$props" || fail "the full-screen shot's window is not 1280x1024"
[ "$(identify -format '%w x %h' "$shot")" = "1280 x 960" ] || fail "the full-screen shot is $(identify "$shot")"
grep -q '^    size: 1024x768$' <(identify -verbose "$windowed") || fail "the windowed shot's size is not 1024x768"
grep -q '^    camera: 384 257 -383 ' <<<"$props" && fail "the shot's camera is the start view: nothing moved"
grep -q "^    GL renderer: llvmpipe" <<<"$props" || fail "no renderer string"

for file in "$shot" "$windowed"; do
    (cd "$WORK" && "$PROGRAM" --from-shot "$file" --capture "$WORK/again.png" 2>"$WORK/stderr") || fail "--from-shot failed"
    same=$(compare -metric AE "$file" "$WORK/again.png" null: 2>&1 || true)
    [ "$same" = "0" ] || fail "the F12 shot $(basename "$file") rendered again differs in $same pixels"
done

# A capture under the water, some frames in (its render textures from two frames), again.
(cd "$WORK" && "$PROGRAM" --capture "$WORK/capture.png" --frames 7 --camera 100,-50,-200,-20,30 --show-textures 2>"$WORK/stderr") || fail "capture failed"
(cd "$WORK" && "$PROGRAM" --from-shot "$WORK/capture.png" --capture "$WORK/capture-again.png" 2>"$WORK/stderr") || fail "--from-shot of a capture failed"
same=$(compare -metric AE "$WORK/capture.png" "$WORK/capture-again.png" null: 2>&1 || true)
[ "$same" = "0" ] || fail "the capture rendered again differs in $same pixels"

# Refusals: exit status 1 and the reason.
convert -size 8x8 xc:gray "$WORK/plain.png"
echo "not a picture" >"$WORK/text.png"
for case in "plain.png|not a waterroom shot" "text.png|not a PNG file" "missing.png|No such file"; do
    file="${case%%|*}"
    reason="${case#*|}"
    status=0
    (cd "$WORK" && "$PROGRAM" --from-shot "$WORK/$file" --capture "$WORK/out.png" 2>"$WORK/stderr") || status=$?
    [ "$status" -eq 1 ] || fail "--from-shot $file exited with $status, not 1"
    grep -qF "$reason" "$WORK/stderr" || fail "--from-shot $file: no \"$reason\" in: $(tail -n 1 "$WORK/stderr")"
done
echo "PASS: an F12 shot and a capture render again to the same pixels; bad shots are refused"
