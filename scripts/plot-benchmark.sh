#!/usr/bin/env bash
# Draws a benchmark report (waterroom --benchmark N --json FILE) as a picture: the frame times
# over the run above, their histogram below, with the driver, the size and the percentiles in
# the title. Give several reports to draw them over each other (two drivers, two builds).
#
#   scripts/plot-benchmark.sh FILE.json [MORE.json ...] OUT.png
set -euo pipefail
if [ $# -lt 2 ] || [ "${1:-}" = "--help" ]; then
    echo "usage: scripts/plot-benchmark.sh REPORT.json [MORE.json ...] OUT.png" >&2
    exit 2
fi
for tool in gnuplot jq; do
    command -v "$tool" >/dev/null 2>&1 || { echo "plot-benchmark: needs $tool (apt-get install gnuplot-nox jq)" >&2; exit 1; }
done
out="${*: -1}"
reports=("${@:1:$#-1}")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

lines=()
bars=()
title=""
top=0
i=0
for report in "${reports[@]}"; do
    i=$((i + 1))
    [ -r "$report" ] || { echo "plot-benchmark: cannot read $report" >&2; exit 1; }
    jq -e '.frame_ms | type == "array" and length > 0' "$report" >/dev/null 2>&1 ||
        { echo "plot-benchmark: $report is not a benchmark report (no frame_ms)" >&2; exit 1; }
    jq -r '.frame_ms | to_entries[] | "\(.key + 1) \(.value)"' "$report" >"$work/times$i"
    # The file's name first: two builds on one driver have the same strings otherwise.
    label="$(basename "$report"): $(jq -r 'def r: . * 100 | round / 100; "\(.renderer) \(.width)x\(.height): median \(.median_ms | r) ms, p95 \(.p95_ms | r), p99 \(.p99_ms | r)"' "$report" | tr -d '"')"
    high="$(jq -r '.p99_ms * 1.5' "$report")"
    top="$(awk -v a="$top" -v b="$high" 'BEGIN { print (b > a) ? b : a }')"
    lines+=("'$work/times$i' using 1:2 with lines lw 1 title \"$label\"")
    # Bars, not steps: a step line would draw the empty bins up to an outlier as full ones.
    bars+=("'$work/times$i' using (bin(\$2)):(1.0) smooth frequency with boxes lw 2 title \"$label\"")
    title="$(jq -r '"\(.frames) frames\(if .path then ", path " + .path else "" end)"' "$report")"
done
width=$(awk -v t="$top" 'BEGIN { w = t / 60; print (w > 0.01) ? w : 0.01 }')

{
    echo "set terminal png size 1000,800 font ',10'"
    echo "set output '$out'"
    echo "set multiplot layout 2,1 title \"waterroom benchmark: $title\""
    echo "set key top left box opaque"
    echo "set grid"
    echo "set xlabel 'frame'"
    echo "set ylabel 'frame time (ms)'"
    echo "set yrange [0:$top]"
    echo "set xrange [1:*]"
    echo "set autoscale xfixmax"
    echo "plot $(IFS=,; echo "${lines[*]}")"
    echo "bin(x) = $width * floor(x / $width) + $width / 2"
    echo "set xlabel 'frame time (ms)'"
    echo "set ylabel 'frames'"
    echo "set xrange [0:$top]"
    echo "set yrange [0:*]"
    echo "set boxwidth $width absolute"
    echo "set style fill empty border"
    echo "plot $(IFS=,; echo "${bars[*]}")"
    echo "unset multiplot"
} >"$work/plot.gp"
gnuplot "$work/plot.gp"
echo "plot-benchmark: wrote $out"
