#!/usr/bin/env bash
# Builds the fuzzers (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-fuzz/) and runs the fuzz targets side by side, each for SECONDS seconds (default 60), or
# only those named:
#
#   scripts/run-fuzz.sh [SECONDS] [NAME...]      e.g. scripts/run-fuzz.sh 3600 png dds
#   scripts/run-fuzz.sh --minimise [NAME...]     add to fuzz/seeds/<name>/ the fewest inputs the
#                                                runs found that cover what the seeds do not
#                                                (libFuzzer's -set_cover_merge=1, the greedy form
#                                                of -merge=1); the named seeds stay
#
# The targets are fuzz/fuzz_<name>.cpp. At most one target runs per processor at a time (FUZZ_JOBS
# sets another number). Each run starts from the committed seeds (fuzz/seeds/<name>/) and, where
# it exists, the matching folder of the shared image corpus (../shared/corpus/<format>/, read
# only); it keeps the inputs it finds in build-fuzz/corpus/<name>/. A crash, leak, time-out or
# out-of-memory input goes to build-fuzz/artifacts/<name>/ and the log to
# build-fuzz/logs/<name>.log. Replay one with build-fuzz/bin/fuzz_<name>_replay FILE.
# At the end a table gives, per target, the executions, the CPU time and what was found.
# Exit status 1 when any target found something. Extra libFuzzer flags go in FUZZ_FLAGS.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/deps.sh"
require_packages $BUILD_PACKAGES $TEST_PACKAGES $FUZZ_PACKAGES

mode=run
seconds=60
if [ $# -gt 0 ] && [ "$1" = --minimise ]; then
    mode=minimise
    shift
elif [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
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

# The shared corpus folder a target also starts from: the format it reads (every format for the
# targets over LoadImageFile and the DXT decoder's DDS files).
shared_corpus() {
    local dir="$root/../shared/corpus"
    case "$1" in
        gif_roundtrip) echo "$dir/gif" ;;
        load_image) echo "$dir" ;;
        dxt) echo "$dir/dds" ;;
        *) echo "$dir/$1" ;;
    esac
}

if [ "$mode" = minimise ]; then
    for name in "${names[@]}"; do
        seeds="$root/fuzz/seeds/$name"
        mkdir -p "$build/corpus/$name" "$build/merged" "$seeds"
        before="$(ls "$seeds" | wc -l)"
        # -max_len keeps the committed seeds small; inputs past it are cut, not dropped.
        "$build/bin/fuzz_$name" -set_cover_merge=1 -max_len=4096 -close_fd_mask=2 "$seeds" \
            "$build/corpus/$name" >"$build/merged/$name.log" 2>&1
        echo "fuzz_$name: seeds $before -> $(ls "$seeds" | wc -l) files, $(du -sh "$seeds" | cut -f1)"
    done
    exit 0
fi

# run_one NAME: one target for $seconds; writes its log and a line "executions cpu-seconds status"
# to build-fuzz/logs/NAME.result.
run_one() {
    local name="$1"
    local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name"
    local log="$build/logs/$name.log" shared status start_cpu
    mkdir -p "$corpus" "$artifacts" "$build/logs"
    local dirs=("$corpus" "$root/fuzz/seeds/$name")
    shared="$(shared_corpus "$name")"
    [ -d "$shared" ] && dirs+=("$shared")
    # -close_fd_mask=2: the readers' libraries print every warning on stderr; libFuzzer and the
    # sanitizers keep reporting on a copy of it. The CPU time is the child's user + system time.
    set +e
    local TIMEFORMAT='%U %S'
    { time "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
          -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} \
          "${dirs[@]}" >"$log" 2>&1; } 2>"$build/logs/$name.time"
    status=$?
    set -e
    local runs cpu
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    cpu="$(awk '{ printf "%.0f", $1 + $2 }' "$build/logs/$name.time")"
    echo "${runs:-0} ${cpu:-0} $status" >"$build/logs/$name.result"
}

jobs="${FUZZ_JOBS:-$(nproc)}"
echo "== ${#names[@]} fuzz targets for ${seconds}s each, up to $jobs at a time"
running=0
for name in "${names[@]}"; do
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

found=0
printf '%-16s %14s %10s  %s\n' target executions cpu-s result
for name in "${names[@]}"; do
    artifacts="$build/artifacts/$name"
    read -r runs cpu status <"$build/logs/$name.result"
    shopt -s nullglob
    findings=("$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-* \
              "$artifacts"/slow-unit-*)
    shopt -u nullglob
    if [ "$status" -ne 0 ] || [ ${#findings[@]} -gt 0 ]; then
        found=1
        result="FOUND SOMETHING (status $status): see $build/logs/$name.log"
    else
        result="nothing found, corpus of $(ls "$build/corpus/$name" | wc -l) inputs"
    fi
    printf '%-16s %14s %10s  %s\n' "fuzz_$name" "$runs" "$cpu" "$result"
    for f in "${findings[@]}"; do echo "    $f"; done
done
exit $found
