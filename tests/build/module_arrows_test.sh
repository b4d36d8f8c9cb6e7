#!/usr/bin/env bash
# The module arrows as the compiler sees them: a file of one library that includes a header of a
# module the library may use compiles; one that includes a header across a missing arrow does not
# find it.
#
#   module_arrows_test.sh COMPILER INCLUDE_DIRS LIBRARY ALLOWED FORBIDDEN
#
# INCLUDE_DIRS is the library's include path as the build gives it (';'-separated), ALLOWED and
# FORBIDDEN are ';'-separated headers ("gl/renderer.h").
set -uo pipefail
compiler=$1
IFS=';' read -r -a dirs <<<"$2"
library=$3
IFS=';' read -r -a allowed <<<"$4"
IFS=';' read -r -a forbidden <<<"$5"

flags=(-std=c++17 -fsyntax-only -x c++)
for dir in "${dirs[@]}"; do [ -n "$dir" ] && flags+=("-I$dir"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

compiles() {  # compiles HEADER: 0 when a file including it compiles, the compiler's text in $work/log
    printf '#include "%s"\n' "$1" >"$work/probe.cpp"
    "$compiler" "${flags[@]}" "$work/probe.cpp" >"$work/log" 2>&1
}

for header in "${allowed[@]}"; do
    if ! compiles "$header"; then
        echo "FAIL: $library cannot include $header, which it may use:"; head -n 3 "$work/log"
        failures=$((failures + 1))
    fi
done
for header in "${forbidden[@]}"; do
    if compiles "$header"; then
        echo "FAIL: $library can include $header across a missing arrow"
        failures=$((failures + 1))
    elif ! grep -q "$header: No such file or directory" "$work/log"; then
        echo "FAIL: $library including $header failed otherwise than by not finding it:"; head -n 3 "$work/log"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "ok: $library: ${#allowed[@]} headers found, ${#forbidden[@]} not"
exit $((failures > 0))
