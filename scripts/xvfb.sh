# A private X server for headless runs and display tests. Sourced.
#   start_xvfb WxHxD   starts Xvfb on a free display, exports DISPLAY, sets XVFB_PID
#   start_openbox      starts a window manager on it, sets OPENBOX_PID
#   stop_x             stops both (only the processes started here, by PID)

XVFB_PID=""
OPENBOX_PID=""

free_display_number() {
    local n
    for n in $(seq 120 199); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo "$n"
            return 0
        fi
    done
    return 1
}

start_xvfb() {
    local screen="${1:-1024x768x24}" n tries
    for tries in 1 2 3; do
        n=$(free_display_number) || { echo "no free X display number" >&2; return 1; }
        Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 1 100); do
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$XVFB_PID" 2>/dev/null || break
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
    # openbox is ready once it owns the window-manager selection.
    for _ in $(seq 1 100); do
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
