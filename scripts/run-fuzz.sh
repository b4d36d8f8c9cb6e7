#!/usr/bin/env bash
# Builds the fuzzers (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-fuzz/) and runs each fuzz target for SECONDS seconds (default 60), or only those named:
#
#   scripts/run-fuzz.sh [SECONDS] [NAME...]      e.g. scripts/run-fuzz.sh 120 png dds
#
# The targets are fuzz/fuzz_<name>.cpp. Each run starts from the committed seeds
# (fuzz/seeds/<name>/) and keeps the inputs it finds in build-fuzz/corpus/<name>/; a crash, leak,
# time-out or out-of-memory input goes to build-fuzz/artifacts/<name>/ and the log to
# build-fuzz/logs/<name>.log. Replay one with build-fuzz/bin/fuzz_<name>_replay FILE.
# Exit status 1 when any target found something. Extra libFuzzer flags go in FUZZ_FLAGS.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/deps.sh"
require_packages $BUILD_PACKAGES $TEST_PACKAGES $FUZZ_PACKAGES

seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
    seconds="$1"
    shift
fi

names=()
for source in "$root"/fuzz/fuzz_*.cpp; do
    name="${source##*/fuzz_}"
    name="${name%.cpp}"
    [ "$name" = main ] && continue
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
    names+=("$name")
done
if [ ${#names[@]} -eq 0 ]; then
    echo "run-fuzz: no fuzz target named: $*" >&2
    exit 2
fi

build="$root/build-fuzz"
# Coverage instrumentation for all of our code; the fuzzer programs link libFuzzer's main.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWATERROOM_TESTS=ON -DWATERROOM_SANITIZE=ON -DWATERROOM_FUZZERS=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name" "fuzz_${name}_replay"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
found=0
for name in "${names[@]}"; do
    corpus="$build/corpus/$name" artifacts="$build/artifacts/$name" log="$build/logs/$name.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    echo "== fuzz_$name for ${seconds}s"
    # -close_fd_mask=2: the readers' libraries print every warning on stderr; libFuzzer and the
    # sanitizers keep reporting on a copy of it.
    set +e
    "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} \
        "$corpus" "$root/fuzz/seeds/$name" >"$log" 2>&1
    status=$?
    set -e
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)"
    shopt -s nullglob
    findings=("$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-* \
              "$artifacts"/slow-unit-*)
    shopt -u nullglob
    if [ $status -ne 0 ] || [ ${#findings[@]} -gt 0 ]; then
        found=1
        echo "fuzz_$name: FOUND SOMETHING (status $status), ${runs:-?} runs; see $log"
        for f in "${findings[@]}"; do echo "  $f"; done
    else
        echo "fuzz_$name: no crash in ${runs:-?} runs ($coverage, corpus of $(ls "$corpus" | wc -l) inputs)"
    fi
done
exit $found
