#!/usr/bin/env bash
# `imgtool convert` over every file of the shared image corpus with LeakSanitizer on: whatever
# the file (good, damaged or unsupported), imgtool ends with one of its own exit statuses (0 to
# 3) and no leak or other sanitizer report.
#
#   imgtool_corpus_leak_test.sh IMGTOOL CORPUS_DIR
set -u
imgtool="$1"
corpus="$2"
if [ ! -d "$corpus" ]; then
    echo "SKIPPED: no corpus at $corpus"
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# convert_one FILE: prints nothing when imgtool ended cleanly, else the file and what happened.
convert_one() {
    local file="$1" out err status=0
    out="$work/$(echo "$file" | md5sum | cut -c1-16)"
    err="$out.err"
    ASAN_OPTIONS=detect_leaks=1 "$imgtool" convert "$file" "$out.png" 2>"$err" >/dev/null || status=$?
    if grep -q 'Sanitizer' "$err" || [ "$status" -gt 3 ]; then
        echo "$file: exit status $status: $(grep -m 1 -E 'ERROR|runtime error' "$err")"
    fi
    rm -f "$out.png" "$err"
}
export -f convert_one
export imgtool work
count="$(find "$corpus" -type f ! -name '*.md' ! -name '*.tsv' | wc -l)"
failures="$(find "$corpus" -type f ! -name '*.md' ! -name '*.tsv' -print0 |
            xargs -0 -P "${IMGTOOL_LEAK_JOBS:-6}" -n 1 bash -c 'convert_one "$1"' _)"
if [ -n "$failures" ]; then
    echo "FAIL:" >&2
    echo "$failures" >&2
    exit 1
fi
echo "PASS: imgtool convert over $count corpus files, no leak or sanitizer report"
