#!/usr/bin/env bash
# ctest-report.sh on a ctest output and log written by hand: the tests that did not run come last
# with the reasons their output gives (a GoogleTest skip message, a parameterised name, a skip
# without a message, another program's last line), ctest's own list of them is gone, the failure
# list stays, and the pass/fail line is the very last line.
set -euo pipefail
report="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Testing/Temporary"

cat > "$work/Testing/Temporary/LastTest.log" <<'LOG'
Start testing: Dec 31 08:44 UTC
----------------------------------------------------------
1/5 Testing: Corpus.Png
1/5 Test: Corpus.Png
Command: "unit_tests" "--gtest_filter=Corpus.Png"
Output:
----------------------------------------------------------
[ RUN      ] Corpus.Png
libpng warning: iCCP: known incorrect sRGB profile
/src/tests/image/test_read_corpus.cpp:50: Skipped
no corpus at ../shared/corpus/png
[  SKIPPED ] Corpus.Png (0 ms)
<end of output>
Test time =   0.00 sec
----------------------------------------------------------
2/5 Testing: Up/Load.Dxt/Off  # GetParam() = false
2/5 Test: Up/Load.Dxt/Off  # GetParam() = false
Output:
----------------------------------------------------------
[ RUN      ] Up/Load.Dxt/Off
/src/tests/image/upload_gl_test.cpp:144: Skipped
the driver does not take S3TC

[  SKIPPED ] Up/Load.Dxt/Off (0 ms)
<end of output>
----------------------------------------------------------
3/5 Testing: Bare.Skip
3/5 Test: Bare.Skip
Output:
----------------------------------------------------------
[ RUN      ] Bare.Skip
/src/tests/x.cpp:4: Skipped

[  SKIPPED ] Bare.Skip (0 ms)
<end of output>
----------------------------------------------------------
4/5 Testing: display.window_test
4/5 Test: display.window_test
Output:
----------------------------------------------------------
starting Xvfb
no free display number<end of output>
----------------------------------------------------------
5/5 Testing: Math.Fails
5/5 Test: Math.Fails
Output:
----------------------------------------------------------
[  FAILED  ] Math.Fails (0 ms)
<end of output>
End testing: Dec 31 08:44 UTC
LOG

cat > "$work/ctest.out" <<'OUT'
Test project /build
1/5 Test #5: Math.Fails .......***Failed    0.01 sec

60% tests passed, 1 tests failed out of 5

Total Test time (real) =   0.05 sec

The following tests did not run:
	  1 - Corpus.Png (Skipped)
	  2 - Up/Load.Dxt/Off  # GetParam() = false (Skipped)
	  3 - Bare.Skip (Skipped)
	  4 - display.window_test (Skipped)

The following tests FAILED:
	  5 - Math.Fails (Failed)
Errors while running CTest
OUT

expected='Test project /build
1/5 Test #5: Math.Fails .......***Failed    0.01 sec

Total Test time (real) =   0.05 sec

The following tests FAILED:
	  5 - Math.Fails (Failed)
Errors while running CTest
Tests that did not run (4), with their reasons:
  Corpus.Png [Skipped]: no corpus at ../shared/corpus/png
  Up/Load.Dxt/Off  # GetParam() = false [Skipped]: the driver does not take S3TC
  Bare.Skip [Skipped]: (no reason given)
  display.window_test [Skipped]: no free display number
60% tests passed, 1 tests failed out of 5'

got="$(bash "$report" "$work" < "$work/ctest.out")"
if [ "$got" != "$expected" ]; then
    echo "ctest-report.sh printed:"
    echo "$got"
    echo "--- expected:"
    echo "$expected"
    diff <(echo "$expected") <(echo "$got") || true
    exit 1
fi

# Without skipped tests the output is ctest's, with the pass/fail line still last.
printf '1/1 Test #1: A.B ...   Passed\n\n100%% tests passed, 0 tests failed out of 1\n\nTotal Test time (real) =   0.01 sec\n' > "$work/plain.out"
got="$(bash "$report" "$work" < "$work/plain.out")"
[ "$(printf '%s\n' "$got" | tail -n 1)" = "100% tests passed, 0 tests failed out of 1" ] || {
    echo "the pass/fail line is not last:"; echo "$got"; exit 1; }
echo "ctest-report.sh: all cases as expected"
