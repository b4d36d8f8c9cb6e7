#!/usr/bin/env bash
# The water's two fragment paths give the same picture: every fixed view captured as the driver
# offers it (GL_ATI_fragment_shader) and with that extension switched off in Mesa (the program
# then draws the water with its GL_ARB_fragment_program form). A pixel differs when a channel is
# off by more than 1 %; at most 0.1 % of the pixels may differ (on Mesa none do). Without either
# extension the program refuses to start and names the pair on one line. Runs on SDL's offscreen
# driver (no X server needed), with llvmpipe and, for one view, with softpipe.
. "$(dirname "$0")/common.sh"
. "$(dirname "$0")/views.sh"
export SDL_VIDEODRIVER=offscreen

limit=$(( 1024 * 768 / 1000 ))
for view in "${VIEWS[@]}"; do
    name="${view%%|*}"
    options="${view#*|}"
    # shellcheck disable=SC2086
    (cd "$WORK" && "$PROGRAM" --capture "$WORK/$name-ati.png" $options 2>"$WORK/stderr") || fail "$name: capture failed"
    # shellcheck disable=SC2086
    (cd "$WORK" && MESA_EXTENSION_OVERRIDE=-GL_ATI_fragment_shader \
        "$PROGRAM" --capture "$WORK/$name-arb.png" $options 2>"$WORK/stderr") ||
        fail "$name: capture without GL_ATI_fragment_shader failed"
    differing=$(compare -metric AE -fuzz 1% "$WORK/$name-ati.png" "$WORK/$name-arb.png" null: 2>&1 || true)
    [[ "$differing" =~ ^[0-9]+$ ]] || fail "$name: compare said: $differing"
    [ "$differing" -le "$limit" ] || fail "$name: $differing pixels differ between the two paths (limit $limit)"
    echo "$name: $differing pixels differ between the two water paths (limit $limit)"
done

# The same on softpipe, Mesa's reference rasteriser (its own shader interpreter), for the view
# the water fills.
steep="--frames 3 --camera -100,450,-100,80,20"
# shellcheck disable=SC2086
(cd "$WORK" && GALLIUM_DRIVER=softpipe "$PROGRAM" --capture "$WORK/soft-ati.png" $steep 2>"$WORK/stderr") ||
    fail "softpipe capture failed"
# shellcheck disable=SC2086
(cd "$WORK" && GALLIUM_DRIVER=softpipe MESA_EXTENSION_OVERRIDE=-GL_ATI_fragment_shader \
    "$PROGRAM" --capture "$WORK/soft-arb.png" $steep 2>"$WORK/stderr") || fail "softpipe capture without the ATI extension failed"
differing=$(compare -metric AE -fuzz 1% "$WORK/soft-ati.png" "$WORK/soft-arb.png" null: 2>&1 || true)
[[ "$differing" =~ ^[0-9]+$ ]] || fail "softpipe: compare said: $differing"
[ "$differing" -le "$limit" ] || fail "softpipe: $differing pixels differ between the two paths (limit $limit)"
echo "softpipe, steep: $differing pixels differ between the two water paths (limit $limit)"

# A driver with neither: the box, exit status 1, the pair as one line under the missing heading.
status=0
(cd "$WORK" && MESA_EXTENSION_OVERRIDE="-GL_ATI_fragment_shader -GL_ARB_fragment_program" \
    "$PROGRAM" --capture "$WORK/none.png" --frames 1 2>"$WORK/stderr") || status=$?
[ "$status" = 1 ] || fail "without either extension the exit status is $status, not 1"
sed -n '/^Too bad/,$p' "$WORK/stderr" | grep -qx 'GL_ATI_fragment_shader/GL_ARB_fragment_program' ||
    fail "the box does not list the pair under the missing heading"
[ ! -e "$WORK/none.png" ] || fail "a capture was written although the check failed"
echo "PASS: both water paths give the same captures"
