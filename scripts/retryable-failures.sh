#!/usr/bin/env bash
# retryable-failures.sh BUILD_DIR: exit 0 when every test of the last ctest run that failed did so
# for a reason outside the code under test, so that a second run of those tests alone can decide:
#   - all its own checks passed and LeakSanitizer's tracer crashed at exit ("LeakSanitizer has
#     encountered a fatal error", seen now and then while the GL driver's threads end); for a
#     display test, a program run it stopped at ended so (the crash also makes the exit status 1);
#   - a display test whose private X server could not be started or stopped answering before the
#     program could connect ("could not start Xvfb", "openbox did not start", "no X server
#     answers": seen rarely on a loaded machine, never reproduced alone).
# A leak report, a failed check, a sanitizer error or any other failure gives exit 1.
set -uo pipefail
temp="$1/Testing/Temporary"
[ -s "$temp/LastTestsFailed.log" ] || exit 1
awk -v failed="$temp/LastTestsFailed.log" '
BEGIN {
    while ((getline line < failed) > 0) {
        sub(/^[0-9]+:/, "", line)
        want[line] = 1
        count++
    }
}
/^[0-9]+\/[0-9]+ Test: / {
    name = $0
    sub(/^[0-9]+\/[0-9]+ Test: /, "", name)
    inside = (name in want)
    if (inside) { seen[name] = 1; passed[name] = 0; tracer[name] = 0; leak[name] = 0; xgone[name] = 0 }
    next
}
inside && /^\[  PASSED  \]/ { passed[name] = 1 }
# A display test stops at the first program run that fails and shows its stderr: when that holds
# the tracer crash, running the test again decides.
inside && name ~ /^display\./ && /^Tracer caught signal/ { passed[name] = 1 }
inside && /LeakSanitizer has encountered a fatal error/ { tracer[name] = 1 }
inside && name ~ /^display\./ && /could not start Xvfb|openbox did not start|no X server answers at DISPLAY/ {
    xgone[name] = 1
}
inside && /LeakSanitizer: detected memory leaks|\[  FAILED  \]|ERROR: AddressSanitizer|runtime error:/ {
    leak[name] = 1
}
END {
    for (n in want) if (!seen[n] || leak[n] || !((passed[n] && tracer[n]) || xgone[n])) exit 1
    exit count > 0 ? 0 : 1
}' "$temp/LastTest.log"
