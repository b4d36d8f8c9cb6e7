#!/usr/bin/env bash
# Builds everything with the tests (AddressSanitizer and UndefinedBehaviorSanitizer on,
# warnings as errors) and runs every test. Display tests start their own Xvfb.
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
ctest --output-on-failure -j"${WATERROOM_TEST_JOBS:-4}" "$@"
