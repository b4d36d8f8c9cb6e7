# Shared steps of the display tests. Sourced; expects WATERROOM_ROOT and the program as $1.
set -u
. "$WATERROOM_ROOT/scripts/xvfb.sh"

PROGRAM="$1"
WORK="$(mktemp -d)"
APP_PID=""

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/stderr" ] && { echo "--- program stderr:" >&2; tail -n 40 "$WORK/stderr" >&2; }
    exit 1
}

cleanup() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then kill -9 "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; fi
    stop_x
    rm -rf "$WORK"
}
trap cleanup EXIT

# start_program [ENV=VALUE...]: runs the program with the frame log on, stderr to $WORK/stderr.
start_program() {
    # exec: APP_PID is the program itself, so that cleanup can end it.
    (cd "$WORK" && exec env WATERROOM_FRAME_LOG=1 "$@" "$PROGRAM" 2>"$WORK/stderr" >"$WORK/stdout") &
    APP_PID=$!
}

# run_in_work ARGS...: the program with ARGS in $WORK, stderr to $WORK/stderr. (The display tests
# run without the leak check at exit, so a sanitizer's crash there cannot fail a run; see
# tests/display/CMakeLists.txt.)
run_in_work() {
    (cd "$WORK" && "$PROGRAM" "$@" 2>"$WORK/stderr")
}

# wait_until SECONDS COMMAND...: polls the command every 0.1 s.
wait_until() {
    local limit=$(( $1 * 10 )); shift
    for _ in $(seq 1 "$limit"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The id of the top-level window whose name is exactly $1, from the window tree.
window_named() {
    xwininfo -root -tree | grep -F "\"$1\"" | head -n 1 | awk '{print $1}'
}

has_window_named() { [ -n "$(window_named "$1")" ]; }

# The number in the last "waterroom: N frames, ..." line.
frames_logged() {
    grep -E '^waterroom: [0-9]+ frames,' "$WORK/stderr" | tail -n 1 | awk '{print $2}'
}

# The last progress line.
last_state() {
    grep -E '^waterroom: [0-9]+ frames,' "$WORK/stderr" | tail -n 1
}

# wait_for_exit SECONDS: waits for the program and sets EXIT_STATUS.
wait_for_exit() {
    local limit=$(( $1 * 10 ))
    for _ in $(seq 1 "$limit"); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$APP_PID" 2>/dev/null && fail "the program did not exit"
    EXIT_STATUS=0
    wait "$APP_PID" || EXIT_STATUS=$?
    APP_PID=""
}
