# A private X server for headless runs and display tests. Sourced.
#   start_xvfb WxHxD   starts Xvfb on a free display, exports DISPLAY, sets XVFB_PID
#   start_openbox      starts a window manager on it, sets OPENBOX_PID
#   stop_x             stops both (only the processes started here, by PID)

XVFB_PID=""
OPENBOX_PID=""

# Starts Xvfb on a display number it picks itself (-displayfd), so that servers started at the
# same time never share one.
start_xvfb() {
    local screen="${1:-1024x768x24}" numberfile n
    numberfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 600); do  # up to 30 s on a loaded machine
        n="$(tr -dc '0-9' <"$numberfile")"
        if [ -n "$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
            rm -f "$numberfile"
            export DISPLAY=":$n"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$numberfile"
    kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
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
