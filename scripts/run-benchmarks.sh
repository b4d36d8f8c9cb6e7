#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them (all, or those named: scripts/run-benchmarks.sh dxt).
# Quote medians: the machine is shared. Extra Google Benchmark flags go in BENCH_FLAGS.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/deps.sh"
require_packages $BUILD_PACKAGES $BENCH_PACKAGES

build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DWATERROOM_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export OMP_NUM_THREADS=1  # libsquish's peer decoder, compared at one thread
for program in "$build"/bin/bench_*; do
    name="${program##*/bench_}"
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
    echo "== $name"
    "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true ${BENCH_FLAGS:-}
done
