#!/usr/bin/env bash
# The benchmark's JSON report, read with jq: every frame time, percentiles in order, the driver's
# strings, the size, the options and the replayed path; scripts/plot-benchmark.sh draws it.
. "$(dirname "$0")/common.sh"

start_xvfb 1024x768x24 || fail "no Xvfb"
printf 'waterroom path 1\nstart 0 100 0 10 45\n0 -\n' >"$WORK/short.path"
for i in $(seq 1 39); do echo "16.6666667 forward 2,0"; done >>"$WORK/short.path"
(cd "$WORK" && "$PROGRAM" --benchmark 30 --size 320x240 --json "$WORK/report.json" --replay "$WORK/short.path" \
    >"$WORK/stdout" 2>"$WORK/stderr") || fail "the benchmark failed"
json="$WORK/report.json"
jq -e . "$json" >/dev/null || fail "not JSON: $(head -c 300 "$json")"
check() { jq -e "$1" "$json" >/dev/null || fail "the report fails $1: $(jq -c "del(.frame_ms)" "$json")"; }
check '.frames == 30 and (.frame_ms | length) == 30'
check '[.frame_ms[] | select(type == "number" and . > 0)] | length == 30'
check '.min_ms <= .median_ms and .median_ms <= .p95_ms and .p95_ms <= .p99_ms and .p99_ms <= .max_ms'
check '(.median_ms - (.frame_ms | sort | (.[14] + .[15]) / 2) | fabs) < 0.001 * .median_ms'
check '.fps > 0 and .startup_ms > 0 and .mean_ms > 0'
check '(.renderer | test("llvmpipe")) and (.vendor | length > 0) and (.version | test("Mesa"))'
check '.width == 320 and .height == 240'
check '.arguments == ["--benchmark", "30", "--size", "320x240", "--json", "'"$json"'", "--replay", "'"$WORK/short.path"'"]'
check '.path == "'"$WORK/short.path"'"'
check 'has("passes_ms")'
# llvmpipe draws on its own threads: their number and how busy they were.
check '.rasteriser | (.threads >= 1) and (."busy ms per frame" >= 0) and (."busy share" >= 0) and (."busy share" <= 1.1)'
# The per-pass breakdown is there exactly when the benchmark printed one (GL_ARB_timer_query).
if grep -q '^benchmark: per pass' "$WORK/stdout"; then
    check '.passes_ms | (.main >= 0) and (.textures >= 0) and (.water >= 0) and (.coronas >= 0) and (.overlay >= 0) and (."frames timed" > 0)'
else
    check '.passes_ms == null'
fi
# The printed median is the report's.
median=$(jq -r '.median_ms * 100 | round / 100' "$json")
grep -q "median $(printf '%.2f' "$median") ms" "$WORK/stdout" || fail "printed: $(cat "$WORK/stdout"); JSON median $median"

"$WATERROOM_ROOT/scripts/plot-benchmark.sh" "$json" "$json" "$WORK/plot.png" >/dev/null || fail "plot-benchmark failed"
[ "$(identify -format '%m %w x %h' "$WORK/plot.png")" = "PNG 1000 x 800" ] || fail "the plot is $(identify "$WORK/plot.png")"
status=0
"$WATERROOM_ROOT/scripts/plot-benchmark.sh" "$WORK/short.path" "$WORK/bad.png" 2>"$WORK/stderr" || status=$?
[ "$status" -eq 1 ] && grep -q 'not a benchmark report' "$WORK/stderr" || fail "a path was plotted as a report ($status)"

# Refusals: --json without --benchmark is a usage error; a file that cannot be written, exit 1.
status=0
(cd "$WORK" && "$PROGRAM" --json "$WORK/x.json" 2>"$WORK/stderr") || status=$?
[ "$status" -eq 2 ] && grep -q -- '--json needs --benchmark' "$WORK/stderr" || fail "--json alone exited with $status"
status=0
(cd "$WORK" && "$PROGRAM" --benchmark 2 --size 64x48 --json "$WORK/no/dir/x.json" >/dev/null 2>"$WORK/stderr") || status=$?
[ "$status" -eq 1 ] || fail "an unwritable report exited with $status"
grep -q 'cannot write .*x.json: No such file or directory' "$WORK/stderr" || fail "no reason: $(tail -n 1 "$WORK/stderr")"
echo "PASS: the JSON report has every frame and figure; the plot is drawn"
