#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs a capture of the installed demo from a folder
# with no textures near it: the demo must find them in PREFIX/share/waterroom/Textures, and the
# tools must be in PREFIX/bin.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in waterroom imgtool texgen; do
    [ -x "$prefix/bin/$program" ] || { echo "FAIL: $program is not in $prefix/bin"; exit 1; }
done
count="$(ls "$prefix/share/waterroom/Textures" | wc -l)"
[ "$count" -eq 12 ] || { echo "FAIL: $count files in share/waterroom/Textures, not 12"; exit 1; }

elsewhere="$prefix/elsewhere/deeper"
mkdir -p "$elsewhere"
cd "$elsewhere"
SDL_VIDEODRIVER=offscreen "$prefix/bin/waterroom" --capture shot.png --frames 2 2>stderr.txt || {
    echo "FAIL: the installed demo exited with status $?"; cat stderr.txt; exit 1; }
if grep -q 'texture' stderr.txt; then
    echo "FAIL: the installed demo did not find its textures:"; cat stderr.txt; exit 1
fi
[ -s shot.png ] || { echo "FAIL: no capture written"; exit 1; }
"$prefix/bin/imgtool" info shot.png | grep -q 'size: 1024 x 768' || {
    echo "FAIL: the capture is not 1024 x 768"; exit 1; }
echo "PASS: the installed demo renders with its installed textures"
