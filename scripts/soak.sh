#!/usr/bin/env bash
# A long run of the demo, for leaks and GL errors that only show over time (not part of the
# default tests; about 3 minutes on 15 cores, much longer on 2):
#
#   scripts/soak.sh [FRAMES]        FRAMES defaults to 10000
#
# Builds the demo as a debug build (build-soak/; the debug build checks glGetError after every
# pass and names the pass that failed), renders FRAMES frames in capture mode without any X server
# (SDL's offscreen driver), and samples the process's resident memory while it runs. It prints the
# resident memory after frame 1,000 and at the end, and fails when they differ by 1 MB or more,
# when a GL error was reported, or when the demo does not exit 0.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/deps.sh"
require_packages $BUILD_PACKAGES

frames="${1:-10000}"
build="$root/build-soak"
lock_build "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j"$(nproc)" --target waterroom textures

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
log="$work/stderr"
cd "$build/bin"
SDL_VIDEODRIVER=offscreen WATERROOM_FRAME_LOG=1 \
    ./waterroom --capture "$work/last.png" --frames "$frames" 2>"$log" &
pid=$!

# One sample of (frames rendered, resident kB) every 0.2 s, from the frame log and /proc.
samples="$build/soak-samples.txt"  # kept for a look at the curve
: >"$samples"
while kill -0 "$pid" 2>/dev/null; do
    rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)"
    done_frames="$(grep -o 'waterroom: [0-9]* frames' "$log" | tail -1 | grep -o '[0-9]*' || true)"
    [ -n "$rss" ] && [ -n "$done_frames" ] && echo "$done_frames $rss" >>"$samples"
    sleep 0.2
done
status=0
wait "$pid" || status=$?

# llvmpipe's allocations move the resident size up and down by a few 512 kB steps from one sample
# to the next: compare the median over frames 1000-1499 with the median over the last 500 frames.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
late_frames="$(tail -1 "$samples" | cut -d' ' -f1)"
early="$(awk '$1 >= 1000 && $1 < 1500 { print $2 }' "$samples" | median)"
late="$(awk -v from="$((late_frames - 500))" '$1 >= from { print $2 }' "$samples" | median)"
echo "resident memory (median): ${early:-?} kB over frames 1000-1499, ${late:-?} kB over the last 500 frames (to frame ${late_frames:-?})"
failed=0
if [ "$status" -ne 0 ]; then
    echo "soak: the demo exited with status $status" >&2
    failed=1
fi
if grep -q 'GL error' "$log"; then
    grep 'GL error' "$log" | sort | uniq -c >&2
    failed=1
else
    echo "no GL error reported"
fi
if [ -z "$early" ] || [ -z "$late" ]; then
    echo "soak: too few samples (fewer than 1000 frames logged?)" >&2
    failed=1
elif [ $((late - early)) -ge 1024 ] || [ $((early - late)) -ge 1024 ]; then
    echo "soak: resident memory changed by $((late - early)) kB" >&2
    failed=1
fi
exit "$failed"
