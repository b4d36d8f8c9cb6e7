#!/usr/bin/env bash
# scripts/retryable-failures.sh against hand-written ctest logs: a failure outside the code (the
# LeakSanitizer tracer crashing after every check passed, a display test's X server gone) may be
# run again; a failed check, a leak or a sanitizer error, the same message outside a display test,
# or one failed test the log does not show, never.
#   retryable_failures_test.sh SCRIPT
set -u
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Testing/Temporary"
failures=0

# check WANT NAME OUTPUT [EXTRA_FAILED_NAME]: one failed test NAME with OUTPUT in the log.
check() {
    local want="$1" name="$2" output="$3" extra="${4:-}"
    printf '1/2 Test: %s\nOutput:\n----------\n%s\n<end of output>\n' "$name" "$output" \
        >"$work/Testing/Temporary/LastTest.log"
    printf '7:%s\n' "$name" >"$work/Testing/Temporary/LastTestsFailed.log"
    [ -n "$extra" ] && printf '8:%s\n' "$extra" >>"$work/Testing/Temporary/LastTestsFailed.log"
    local got=0
    bash "$script" "$work" || got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $name gave $got, not $want, for: $output" >&2
        failures=$((failures + 1))
    fi
}

passed_then_tracer=$'[  PASSED  ] 1 test.\nTracer caught signal 11\n==1==LeakSanitizer has encountered a fatal error.'
x_gone=$'FAIL: no window\n--- program stderr:\ncannot open a display: no X server answers at DISPLAY=:1'
check 0 Unit.Test "$passed_then_tracer"
check 0 display.desktop_test "$x_gone"
check 0 display.relative_mouse_test $'FAIL: exit status 1 after Esc\n--- program stderr:\nwaterroom: exit after 79 frames\nTracer caught signal 11: addr=0x1018\n==1==LeakSanitizer has encountered a fatal error.'
check 0 display.window_test $'could not start Xvfb\nFAIL: no Xvfb'
check 0 display.desktop_test $'openbox did not start\nFAIL: no window manager'
check 1 Unit.Test $'[  FAILED  ] 1 test.\n==1==LeakSanitizer has encountered a fatal error.'
check 1 Unit.Test $'[  PASSED  ] 1 test.\nERROR: LeakSanitizer: detected memory leaks'
check 1 Unit.Test $'[  PASSED  ] 1 test.'
check 1 Unit.Test "$x_gone"
check 1 Unit.Test $'Tracer caught signal 11\n==1==LeakSanitizer has encountered a fatal error.'  # no pass
check 1 display.desktop_test $'FAIL: the yaw turned by 31 degrees'
check 1 display.desktop_test "$x_gone"$'\nERROR: AddressSanitizer: heap-buffer-overflow'
check 1 Unit.Test "$passed_then_tracer" Other.Test  # a second failure the log does not show

[ "$failures" -eq 0 ] || exit 1
echo "PASS: retryable failures told from real ones"
