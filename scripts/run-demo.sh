#!/usr/bin/env bash
# Builds everything and runs the demo. Without a display it runs the demo's capture mode under a
# private Xvfb and says where the picture is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/deps.sh"
. "$root/scripts/xvfb.sh"

require_packages $BUILD_PACKAGES $DISPLAY_PACKAGES

lock_build "$root/build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)"
demo="$root/build/bin/waterroom"
exec 9>&-  # the build is done: another run may build while this one shows the demo

if display_answers; then
    cd "$root/build/bin"
    exec "$demo"
fi

trap stop_x EXIT
start_xvfb 1024x768x24
picture="$root/build/waterroom-capture.png"
echo "No display found: running the demo under a private Xvfb on $DISPLAY, in capture mode"
echo "(721 frames on a simulated clock of 60 frames per second: the scene at 12 seconds, when both"
echo "lights show their colours; about half a minute)."
cd "$root/build/bin"
status=0
"$demo" --capture "$picture" --frames 721 --frame-ms 16.667 || status=$?
if [ "$status" -eq 0 ]; then
    echo "The last frame is in $picture"
else
    echo "The demo exited with status $status."
fi
exit "$status"
