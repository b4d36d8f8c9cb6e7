#!/usr/bin/env bash
# With both fragment-shader extensions (GL_ATI_fragment_shader and GL_ARB_fragment_program) taken
# away from the driver, the "Missing extensions" box lists the pair as one line under the missing
# heading, no frame is rendered, and the program exits with a failure status once the box is
# dismissed.
. "$(dirname "$0")/common.sh"

start_xvfb 1024x768x24 || fail "no Xvfb"
start_program "MESA_EXTENSION_OVERRIDE=-GL_ATI_fragment_shader -GL_ARB_fragment_program"

wait_until 30 has_window_named "Missing extensions" || fail "no \"Missing extensions\" box appeared"
box=$(window_named "Missing extensions")

# The same text goes to stderr: the missing heading, then the missing name.
missing_part=$(sed -n '/^Too bad, these required OpenGL extension/,$p' "$WORK/stderr")
echo "$missing_part" | grep -qx 'GL_ATI_fragment_shader/GL_ARB_fragment_program' ||
    fail "GL_ATI_fragment_shader/GL_ARB_fragment_program is not listed as missing"
supported_part=$(sed -n '/^The following required OpenGL extensions are supported:/,/^Too bad/p' "$WORK/stderr")
echo "$supported_part" | grep -qx 'GL_EXT_texture3D' || fail "the supported list is wrong"
echo "$supported_part" | grep -q 'fragment' && fail "a fragment-shader extension listed as supported"

sleep 0.5
kill -0 "$APP_PID" 2>/dev/null || fail "the program did not wait for the box"
[ -z "$(frames_logged)" ] || fail "frames were rendered behind the box"

xdotool windowfocus "$box" key Return
wait_for_exit 30
[ "$EXIT_STATUS" -ne 0 ] || fail "exit status 0 after a failed start-up check"
grep -q '^waterroom: exit after 0 frames$' "$WORK/stderr" || fail "frames were rendered: $(tail -n 3 "$WORK/stderr")"
echo "PASS: missing extension box, no frames, exit status $EXIT_STATUS"
