#!/usr/bin/env bash
# Recorded paths: the demo records a flight driven with xdotool (keys held, mouse motion);
# replaying it twice gives the same capture and the same final camera, and a replay alone, with a
# capture sequence and with a benchmark ends at that camera too; cut short, it ends where the
# demo showed the camera at that frame. On a desktop: 1280 x 1024 with a window manager. Bad
# paths are refused.
. "$(dirname "$0")/common.sh"

start_xvfb 1280x1024x24 || fail "no Xvfb"
start_openbox || fail "no window manager"
(cd "$WORK" && exec env WATERROOM_FRAME_LOG=1 "$PROGRAM" --record "$WORK/flight.path" 2>"$WORK/stderr" >"$WORK/stdout") &
APP_PID=$!
wait_until 30 has_window_named OpenGL || fail "no window"
win=$(window_named OpenGL)
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_until 30 grep -q '^waterroom: [0-9]* frames,' "$WORK/stderr" || fail "no frames"
# Each input is held until the recording (written frame by frame) shows it: frames are slow
# under load.
path="$WORK/flight.path"
xdotool keydown Up
wait_until 30 grep -qE '^[0-9.e+-]+ forward$' "$path" || { xdotool keyup Up; fail "no frame with the up arrow held"; }
xdotool mousemove_relative -- 25 10
wait_until 30 grep -qE ' -?[0-9]+,-?[0-9]+$' "$path" || { xdotool keyup Up; fail "no mouse motion recorded"; }
xdotool keydown Left
wait_until 30 grep -qE '^[0-9.e+-]+ left\+forward( |$)' "$path" || { xdotool keyup Left keyup Up; fail "no frame with two keys held"; }
xdotool keyup Left keyup Up
xdotool mousemove_relative -- -40 0
sleep 0.5
xdotool key Escape
wait_for_exit 30
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after Esc"
logged="$(last_state)"
n=$(frames_logged)

head -n 1 "$path" | grep -qx 'waterroom path 1' || fail "no header: $(head -n 1 "$path")"
grep -q '^start 384 257 -383 30 -48$' "$path" || fail "no start line: $(sed -n 3p "$path")"
frames=$(grep -cE '^[0-9]' "$path")

# Twice with a capture: the same picture, the same final camera.
for run in 1 2; do
    (cd "$WORK" && "$PROGRAM" --replay "$path" --capture "$WORK/replay$run.png" >"$WORK/replay$run.out" 2>"$WORK/stderr") ||
        fail "replay $run failed"
done
same=$(compare -metric AE "$WORK/replay1.png" "$WORK/replay2.png" null: 2>&1 || true)
[ "$same" = "0" ] || fail "two replays differ in $same pixels"
final=$(grep '^replay: ' "$WORK/replay1.out")
[[ "$final" =~ ^replay:\ $frames\ frames,\ camera ]] || fail "replay said: $final"
[ "$final" = "$(grep '^replay: ' "$WORK/replay2.out")" ] || fail "two replays end at different cameras"
[[ "$final" == *"camera 384 257 -383, pitch 30, yaw -48" ]] && fail "the replay did not move: $final"
grep -q "^    camera: " <(identify -verbose "$WORK/replay1.png") || fail "the replay's capture has no camera text"
# The replay flies the recorded flight: cut after the frame of the demo's last progress line, it
# ends at the camera that line showed.
awk -v n="$n" '/^[0-9]/ { if (++f > n) next } { print }' "$path" >"$WORK/cut.path"
(cd "$WORK" && "$PROGRAM" --replay "$WORK/cut.path" --capture "$WORK/cut.png" >"$WORK/cut.out" 2>"$WORK/stderr") || fail "replay of the cut path failed"
read -r x y z pitch yaw < <(sed -E 's/^replay: [0-9]+ frames, camera ([^ ]+) ([^ ]+) ([^,]+), pitch ([^,]+), yaw (.+)$/\1 \2 \3 \4 \5/' "$WORK/cut.out")
expected="$n frames, camera $(printf '%.1f %.1f %.1f, pitch %.1f, yaw %.1f' "$x" "$y" "$z" "$pitch" "$yaw")"
[[ "$logged" == "waterroom: $expected,"* ]] || fail "the demo showed \"$logged\"; its replay to frame $n: \"$expected\""

# A sequence of every 3rd frame, alone in the window, and as a benchmark: the same end.
mkdir "$WORK/seq"
(cd "$WORK" && "$PROGRAM" --replay "$path" --capture-every 3 "$WORK/seq" >"$WORK/seq.out" 2>"$WORK/stderr") || fail "--capture-every failed"
[ "$(find "$WORK/seq" -name 'frame-*.png' | wc -l)" -eq $((frames / 3)) ] || fail "not $((frames / 3)) frames in the sequence: $(ls "$WORK/seq" | head)"
[ -f "$WORK/seq/frame-000003.png" ] || fail "no frame-000003.png"
(cd "$WORK" && "$PROGRAM" --replay "$path" >"$WORK/alone.out" 2>"$WORK/stderr") || fail "replay alone failed"
(cd "$WORK" && "$PROGRAM" --replay "$path" --benchmark 100000 >"$WORK/bench.out" 2>"$WORK/stderr") || fail "replay benchmark failed"
for out in seq alone bench; do
    [ "$(grep '^replay: ' "$WORK/$out.out")" = "$final" ] || fail "$out ends elsewhere: $(grep '^replay: ' "$WORK/$out.out")"
done
grep -q "^benchmark: $frames frames" "$WORK/bench.out" || fail "the benchmark did not run the path's frames: $(cat "$WORK/bench.out")"
grep -q "ends after $frames frames" "$WORK/bench.out" || fail "the benchmark did not say the path is shorter"

# Bad paths: exit status 1 and the line at fault; a recording that cannot be made, likewise.
printf 'waterroom path 1\nstart 0 0 0 0 0\n16.7 forward\n16.7 sideways\n' >"$WORK/bad-keys.path"
printf 'waterroom path 1\nstart 0 0 0 0 0\n' >"$WORK/empty.path"
printf 'a path\n' >"$WORK/header.path"
for case in 'bad-keys.path|line 4: bad keys "sideways"' 'empty.path|no frames' 'header.path|line 1: not a camera path' \
            'missing.path|No such file'; do
    file="${case%%|*}"
    reason="${case#*|}"
    status=0
    (cd "$WORK" && "$PROGRAM" --replay "$WORK/$file" --capture "$WORK/x.png" 2>"$WORK/stderr") || status=$?
    [ "$status" -eq 1 ] || fail "--replay $file exited with $status, not 1"
    grep -qF "$reason" "$WORK/stderr" || fail "--replay $file: no \"$reason\" in: $(tail -n 1 "$WORK/stderr")"
done
status=0
(cd "$WORK" && "$PROGRAM" --record "$WORK/no/such/dir/x.path" 2>"$WORK/stderr") || status=$?
[ "$status" -eq 1 ] || fail "a recording that cannot be made exited with $status"
grep -q 'cannot record to .*: No such file or directory' "$WORK/stderr" || fail "no reason: $(tail -n 1 "$WORK/stderr")"
echo "PASS: a recorded flight replays to the same pictures and camera in every mode"
