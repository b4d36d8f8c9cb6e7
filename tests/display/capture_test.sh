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
    (cd "$WORK" && "$PROGRAM" --capture "$WORK/$name.png" $options 2>"$WORK/stderr") || fail "capture of $name failed"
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
(cd "$WORK" && "$PROGRAM" --capture "$WORK/again.png" --frames 3 --show-textures 2>/dev/null) || fail "second capture failed"
[ "$(compare -metric AE "$WORK/again.png" "$WORK/previews.png" null: 2>&1 || true)" = "0" ] || fail "two captures differ"
echo "PASS: captures match the references"
