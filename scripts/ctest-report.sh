#!/usr/bin/env bash
# ctest-report.sh BUILD_DIR: a filter for ctest's output (on stdin) that ends it with the tests
# that did not run, each with its reason, and then ctest's pass/fail line.
#
# Everything ctest prints passes through as it comes, but for its own list of the tests that did
# not run (names only) and its pass/fail line, which are held back. At the end each such test is
# printed with its reason, read from the test's output in BUILD_DIR/Testing/Temporary/LastTest.log:
# for a GoogleTest skip the message given to GTEST_SKIP() (the line after "file:line: Skipped"),
# for another test its last line of output. Then the pass/fail line, last.
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"

awk -v logfile="$log" '
# Reasons from the log: the output of the test named in each "N/M Test: NAME" block.
function read_reasons(    line, name, inside, skipMark, reason, last) {
    while ((getline line < logfile) > 0) {
        if (line ~ /^[0-9]+\/[0-9]+ Test: /) {
            name = line
            sub(/^[0-9]+\/[0-9]+ Test: /, "", name)
            inside = 0
            continue
        }
        if (!inside && line == "Output:") {
            getline line < logfile  # the rule of dashes
            inside = 1; skipMark = 0; reason = ""; last = ""
            continue
        }
        if (!inside) continue
        ended = sub(/<end of output>$/, "", line)
        if (skipMark == 1) {
            reason = line; skipMark = 2
        } else if (line ~ /: Skipped$/ && skipMark == 0) {
            skipMark = 1
        } else if (line != "" && line !~ /^\[/ && line !~ /^Running main\(\)|^Note: Google Test filter/) {
            last = line
        }
        if (ended) {
            inside = 0
            if (skipMark) reasons[name] = reason
            else reasons[name] = last
        }
    }
    close(logfile)
}

/^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+/ { summary = $0; dropBlank = 1; next }
dropBlank && $0 == "" { dropBlank = 0; next }
{ dropBlank = 0 }
/^The following tests did not run:$/ { listing = 1; next }
listing && /^\t/ {
    entry = $0
    sub(/^[ \t]*[0-9]+ - /, "", entry)
    kind = entry
    sub(/ \([^()]*\)$/, "", entry)
    sub(/.* \(/, "", kind); sub(/\)$/, "", kind)
    count++; names[count] = entry; kinds[count] = kind
    next
}
listing && $0 == "" { listing = 0; next }  # the blank line that ends the list
listing { listing = 0 }
{ print; fflush() }

END {
    if (count > 0) {
        read_reasons()
        print "Tests that did not run (" count "), with their reasons:"
        for (i = 1; i <= count; i++) {
            why = (names[i] in reasons) ? reasons[names[i]] : ""
            if (why == "") why = "(no reason given)"
            print "  " names[i] " [" kinds[i] "]: " why
        }
    }
    if (summary != "") print summary
}
'
