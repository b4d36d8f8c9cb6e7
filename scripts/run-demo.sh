#!/usr/bin/env bash
# Builds everything and runs the demo. Without a display it runs the demo for a few seconds
# under a private Xvfb (WATERROOM_DEMO_SECONDS, default 5) and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/deps.sh"
. "$root/scripts/xvfb.sh"

require_packages $BUILD_PACKAGES $DISPLAY_PACKAGES

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j"$(nproc)"
demo="$root/build/bin/waterroom"

if display_answers; then
    cd "$root/build/bin"
    exec "$demo"
fi

seconds="${WATERROOM_DEMO_SECONDS:-5}"
trap stop_x EXIT
start_xvfb 1024x768x24
echo "No display found: running the demo for $seconds seconds under a private Xvfb on $DISPLAY."
cd "$root/build/bin"
WATERROOM_FRAME_LOG=1 "$demo" &
pid=$!
sleep "$seconds"
if kill -0 "$pid" 2>/dev/null; then
    xdotool key Escape  # Esc closes the demo from full screen
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && kill "$pid"
fi
status=0
wait "$pid" || status=$?
echo "The demo exited with status $status."
exit "$status"
