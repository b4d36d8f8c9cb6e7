#!/usr/bin/env bash
# Captures of fixed views (the start view at T = 0 with both lights at the centre, a view from
# under the water, a grazing and a steep view over it, the texture previews) compared with the
# reviewed references in references/: at half size, a pixel differs when a channel is off by more
# than 4 %, and at most 0.5 % of the pixels may differ; in the frame counter's corner at most 1 %.
. "$(dirname "$0")/common.sh"
. "$(dirname "$0")/views.sh"
references="$(dirname "$0")/references"
COUNTER_REGION="50x18+8+6"  # at half size
COUNTER_LIMIT=9             # 1 % of it

start_xvfb 1024x768x24 || fail "no Xvfb"
for view in "${VIEWS[@]}"; do
    name="${view%%|*}"
    options="${view#*|}"
    # shellcheck disable=SC2086
    run_in_work --capture "$WORK/$name.png" $options || fail "capture of $name failed"
    identify -format '%w x %h' "$WORK/$name.png" | grep -qx '1024 x 768' || fail "$name is not 1024 x 768"
    convert "$WORK/$name.png" -resize "$REFERENCE_SCALE" "$WORK/$name-small.png"
    differing=$(compare -metric AE -fuzz 4% "$WORK/$name-small.png" "$references/$name.png" null: 2>&1 || true)
    limit=$(( 512 * 384 / 200 ))
    [[ "$differing" =~ ^[0-9]+$ ]] || fail "$name: compare said: $differing"
    [ "$differing" -le "$limit" ] || fail "$name: $differing pixels differ from the reference (limit $limit)"
    # The frame counter is smaller than the whole frame's allowance, so its corner (three glyphs
    # at 0.02 to 0.11 x 0.02 to 0.05 of the window, blended over the scene) is compared strictly.
    convert "$WORK/$name-small.png" -crop "$COUNTER_REGION" +repage "$WORK/$name-counter.png"
    convert "$references/$name.png" -crop "$COUNTER_REGION" +repage "$WORK/$name-counter-reference.png"
    counter=$(compare -metric AE -fuzz 4% "$WORK/$name-counter.png" "$WORK/$name-counter-reference.png" null: 2>&1 || true)
    [[ "$counter" =~ ^[0-9]+$ ]] || fail "$name: compare said: $counter"
    [ "$counter" -le "$COUNTER_LIMIT" ] || fail "$name: $counter pixels of the frame counter differ (limit $COUNTER_LIMIT)"
    echo "$name: $differing pixels differ (limit $limit), $counter in the counter (limit $COUNTER_LIMIT)"
done

# The same options give the same picture.
run_in_work --capture "$WORK/again.png" --frames 3 --show-textures || fail "second capture failed"
[ "$(compare -metric AE "$WORK/again.png" "$WORK/previews.png" null: 2>&1 || true)" = "0" ] || fail "two captures differ"

# The capture draws into a picture of its own: under a window manager on a 1280 x 1024 screen
# (no 1024 x 768 mode: full screen is the screen's size) the same options give the same file.
stop_x
start_xvfb 1280x1024x24 || fail "no Xvfb at 1280 x 1024"
start_openbox || fail "no window manager"
run_in_work --capture "$WORK/desktop.png" --frames 3 --show-textures || fail "capture under openbox failed"
same=$(compare -metric AE "$WORK/desktop.png" "$WORK/previews.png" null: 2>&1 || true)
[ "$same" = "0" ] || fail "the capture under openbox at 1280 x 1024 differs from the bare 1024 x 768 one in $same pixels"
run_in_work --capture "$WORK/wide.png" --frames 2 --size 1600x900 || fail "capture with --size failed"
identify -format '%w x %h' "$WORK/wide.png" | grep -qx '1600 x 900' || fail "--size 1600x900 gave $(identify -format '%w x %h' "$WORK/wide.png")"

# Edges: a failed write names the reason; options the mode would ignore are refused with the usage.
status=0
run_in_work --capture "$WORK/no/such/dir/x.png" --frames 1 || status=$?
[ "$status" -eq 1 ] || fail "a capture that cannot be written exited with $status"
grep -q 'cannot write the capture .*: No such file or directory' "$WORK/stderr" || fail "no reason for the failed write: $(tail -n 2 "$WORK/stderr")"
for options in "--frames 3" "--camera 1,2,3,4,5" "--size 640x480" "--capture out.jpg"; do
    status=0
    # shellcheck disable=SC2086
    (cd "$WORK" && "$PROGRAM" $options 2>"$WORK/stderr") || status=$?
    [ "$status" -eq 2 ] || fail "'$options' exited with $status, not 2"
    grep -q '^usage: waterroom' "$WORK/stderr" || fail "'$options': no usage"
done

# No X server at DISPLAY: the reason and what works instead, without other drivers' noise first.
status=0
(cd "$WORK" && env -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY=:31999 "$PROGRAM" 2>"$WORK/stderr") || status=$?
[ "$status" -eq 1 ] || fail "without an X server: exit status $status"
grep -q 'no X server answers at DISPLAY=:31999' "$WORK/stderr" || fail "no reason given without an X server"
grep -q 'scripts/run-demo.sh' "$WORK/stderr" || fail "without an X server: nothing said about what works instead"
grep -q 'XDG_RUNTIME_DIR' "$WORK/stderr" && fail "another video driver's complaint came first: $(head -n 1 "$WORK/stderr")"
echo "PASS: captures match the references, on any screen and window manager"
