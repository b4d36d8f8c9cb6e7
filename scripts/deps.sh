# Debian packages the project needs, and a check that installs the missing ones.
# Sourced by run-demo.sh and run-tests.sh.

BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libpng-dev libjpeg-dev zlib1g-dev libsquish-dev libfreetype-dev fonts-dejavu-core"
DISPLAY_PACKAGES="xvfb x11-utils xdotool"
TEST_PACKAGES="googletest libgtest-dev openbox x11-xserver-utils imagemagick libstb-dev libgif-dev jq gnuplot-nox"
BENCH_PACKAGES="libbenchmark-dev libsquish-dev libnoise-dev libopencv-imgproc-dev libstb-dev libgif-dev"
FUZZ_PACKAGES="clang libclang-rt-14-dev"

# require_packages PKG...: installs what is missing (as root), or prints the exact apt-get line
# and fails.
require_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        # Another package manager run (an unattended upgrade, a second build) holds the lock:
        # wait for it up to ten minutes instead of failing at once.
        local wait_lock=(-o DPkg::Lock::Timeout=600)
        apt-get "${wait_lock[@]}" update -qq &&
            apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" \
                >/dev/null || {
            echo "apt-get could not install: ${missing[*]}" >&2
            return 1
        }
    else
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        return 1
    fi
}

# True when an X display is set and answers.
display_answers() {
    [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null 2>&1 && xdpyinfo >/dev/null 2>&1
}

# lock_build DIR: holds a lock on the build folder DIR for the rest of the calling script, so that
# two runs of the same command on one checkout take turns instead of building into one folder at
# once. The second says it waits.
lock_build() {
    mkdir -p "$1"
    exec 9>"$1/.build-lock"
    if ! flock -n 9; then
        echo "Waiting for another build in $1 to finish..." >&2
        flock 9
    fi
}
