#!/usr/bin/env bash
# Writes docs/tour.path, the recorded tour of the room that benchmarks replay: a minute at 60
# frames per second from the start view across the pool, down under the water, along the pool
# floor past the foot of the platform, up out of the water, over the platform and back. An autopilot flies it as a user
# would, with the up arrow and the mouse (at most 5 pixels, half a degree, per frame), and pauses
# at each waypoint to look around; the file holds only those keys and motions.
#
#   scripts/make-tour.sh [OUT.path]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/tour.path}"
awk -v frames=3600 'BEGIN {
    pi = atan2(0, -1)
    # Waypoints: x y z, and frames to look around once there.
    n = split("0 150 0 150|-300 60 300 200|-300 -60 0 200|0 -80 -300 200|150 -70 250 250|0 120 150 150|400 150 250 200|400 150 -200 200|250 250 -330 0", w, "|")
    x = 384; y = 257; z = -383; pitch = 30; yaw = -48
    print "waterroom path 1"
    print "# The tour of the room (scripts/make-tour.sh): 60 frames per second for a minute."
    print "# per frame: milliseconds, keys held, mouse-look motions DX,DY in pixels"
    printf "start %g %g %g %g %g\n", x, y, z, pitch, yaw
    step = 500 / 60; k = 1; dwell = 0; look = 1
    for (f = 0; f < frames; f++) {
        ms = (f == 0) ? "0" : "16.6666667"
        keys = "-"; motion = ""
        if (k <= n) {
            split(w[k], p, " ")
            dx = p[1] - x; dy = p[2] - y; dz = p[3] - z
            dist = sqrt(dx * dx + dy * dy + dz * dz)
            if (dwell > 0) {                       # looking around at a waypoint
                mx = look
                motion = " " mx ",0"; yaw += mx * 0.1
                if (--dwell == 0) k++
            } else if (dist < 4 * step) {
                dwell = p[4] + 1; look = -look
                printf "make-tour: waypoint %d at frame %d\n", k, f > "/dev/stderr"
            } else {
                wantYaw = atan2(dx, dz) * 180 / pi
                wantPitch = atan2(-dy, sqrt(dx * dx + dz * dz)) * 180 / pi
                e = wantYaw - yaw; while (e > 180) e -= 360; while (e < -180) e += 360
                mx = int(e / 0.1); if (mx > 5) mx = 5; if (mx < -5) mx = -5
                ep = wantPitch - pitch
                my = -int(ep / 0.1); if (my > 5) my = 5; if (my < -5) my = -5
                if (mx != 0 || my != 0) { motion = " " mx "," my; yaw += mx * 0.1; pitch -= my * 0.1 }
                if (e < 4 && e > -4 && ep < 4 && ep > -4) {
                    keys = "forward"
                    r = pitch * pi / 180; t = yaw * pi / 180
                    x += cos(r) * sin(t) * step; y -= sin(r) * step; z += cos(r) * cos(t) * step
                }
            }
        } else {                                   # the rest: a slow look over the pool
            if (f % 3 == 0) { motion = " -1,0"; yaw -= 0.1 }
        }
        print ms, keys motion
    }
    if (k <= n) printf "make-tour: only %d of %d waypoints reached in %d frames\n", k - 1, n, frames > "/dev/stderr"
}' >"$out"
echo "make-tour: wrote $out"
