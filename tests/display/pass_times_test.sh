#!/usr/bin/env bash
# The benchmark's per-pass line on Mesa: five figures, none negative, counted over most of the
# frames, and together no more than the frames' own mean duration (the passes run one after the
# other within a frame). With GL_ARB_timer_query switched off in Mesa the benchmark says why
# there are none. Runs on SDL's offscreen driver: no X server needed.
. "$(dirname "$0")/common.sh"
export SDL_VIDEODRIVER=offscreen
frames=40

(cd "$WORK" && "$PROGRAM" --benchmark "$frames" >"$WORK/stdout" 2>"$WORK/stderr") || fail "benchmark failed"
cat "$WORK/stdout"
line=$(grep '^benchmark: per pass (GL_ARB_timer_query, mean ms per frame over ' "$WORK/stdout") ||
    fail "no per-pass line"
fps=$(sed -n 's/.* \([0-9.]*\) frames per second.*/\1/p' "$WORK/stdout")
[ -n "$fps" ] || fail "no frames per second in the report"
echo "$line" | awk -v frames="$frames" -v fps="$fps" '
    {
        if (!match($0, /over [0-9]+ frames/)) exit 1
        counted = substr($0, RSTART + 5, RLENGTH - 12) + 0
        if (counted < frames / 2 || counted > frames) { print "counted " counted " frames"; exit 1 }
        n = split($0, parts, /: /); body = parts[n]
        m = split(body, passes, /, /)
        if (m != 5) { print m " passes"; exit 1 }
        names = "main textures water coronas overlay"; split(names, want, " ")
        for (i = 1; i <= 5; ++i) {
            split(passes[i], f, " ")
            if (f[1] != want[i] || f[2] !~ /^[0-9]+\.[0-9][0-9]$/) { print "bad pass " passes[i]; exit 1 }
            sum += f[2]
        }
        if (sum > 1000 / fps) { print "the passes add up to " sum " ms, a frame takes " 1000 / fps; exit 1 }
    }' || fail "the per-pass line is wrong: $line"

(cd "$WORK" && MESA_EXTENSION_OVERRIDE=-GL_ARB_timer_query "$PROGRAM" --benchmark 5 >"$WORK/stdout" 2>"$WORK/stderr") ||
    fail "benchmark without GL_ARB_timer_query failed"
grep -qx 'benchmark: no per-pass times: the driver does not offer GL_ARB_timer_query' "$WORK/stdout" ||
    fail "without the extension the benchmark does not say why there are no per-pass times"
grep -q 'per pass (' "$WORK/stdout" && fail "per-pass figures without the extension"
echo "PASS: per-pass times with and without GL_ARB_timer_query"
