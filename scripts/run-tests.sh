#!/usr/bin/env bash
# Builds everything with the tests (AddressSanitizer and UndefinedBehaviorSanitizer on,
# warnings as errors) and runs every test. Display tests start their own Xvfb. Arguments go to
# ctest (e.g. -R ReadPNG); the output ends with the skipped tests and their reasons.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/deps.sh"

require_packages $BUILD_PACKAGES $DISPLAY_PACKAGES $TEST_PACKAGES

build="$root/build-test"
lock_build "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DWATERROOM_TESTS=ON \
      -DWATERROOM_SANITIZE=ON -DWATERROOM_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
# The output ends with the tests that did not run, each with its reason, and the pass/fail line.
set +e
ctest --output-on-failure -j"${WATERROOM_TEST_JOBS:-4}" "$@" 2>&1 | "$root/scripts/ctest-report.sh" "$build"
status="${PIPESTATUS[0]}"
set -e
# Tests that failed only for a reason outside the code (LeakSanitizer's tracer crashing at exit
# after every check passed, or a display test's private X server failing) run once more, alone;
# anything else that failed stands.
if [ "$status" -ne 0 ] && "$root/scripts/retryable-failures.sh" "$build"; then
    echo "run-tests: the tests above failed only by a sanitizer crash at exit or a lost X server; running them again"
    ctest --output-on-failure --rerun-failed 2>&1 | "$root/scripts/ctest-report.sh" "$build"
    status="${PIPESTATUS[0]}"
fi
exit "$status"
