# A private X server for headless runs and display tests. Sourced.
#   start_xvfb WxHxD   starts Xvfb on a free display, exports DISPLAY, sets XVFB_PID
#   start_openbox      starts a window manager on it, sets OPENBOX_PID
#   stop_x             stops both (only the processes started here, by PID)

XVFB_PID=""
OPENBOX_PID=""

# Starts Xvfb on a free display number from a wide range (100 to 999, from a random start),
# trying another when the server cannot take it. Not the lowest free number (-displayfd): tests
# that start and stop servers side by side then keep taking the numbers others have just freed,
# and a server started so was now and then unreachable a moment later.
start_xvfb() {
    local screen="${1:-1024x768x24}" n tries
    n=$(( 100 + RANDOM % 900 ))
    for tries in $(seq 1 20); do
        n=$(( (n - 100 + 7 * tries) % 900 + 100 ))
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 1 600); do  # up to 30 s on a loaded machine
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                # Still running: the server that answered is this one, not another on that number.
                sleep 0.1
                if kill -0 "$XVFB_PID" 2>/dev/null; then
                    export DISPLAY=":$n"
                    return 0
                fi
                break
            fi
            kill -0 "$XVFB_PID" 2>/dev/null || break  # the number was taken meanwhile
            sleep 0.05
        done
        kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    done
    echo "could not start Xvfb" >&2
    return 1
}

start_openbox() {
    openbox >/dev/null 2>&1 &
    OPENBOX_PID=$!
    # openbox is ready once it owns the window-manager selection (up to 30 s on a loaded machine).
    for _ in $(seq 1 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "openbox did not start" >&2
    return 1
}

stop_x() {
    if [ -n "$OPENBOX_PID" ]; then kill "$OPENBOX_PID" 2>/dev/null; wait "$OPENBOX_PID" 2>/dev/null; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
    OPENBOX_PID=""
    XVFB_PID=""
}
