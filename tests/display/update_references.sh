#!/usr/bin/env bash
# Renders the fixed views again and replaces the references (look at them before committing):
#   tests/display/update_references.sh build-test/bin/waterroom
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export WATERROOM_ROOT="$(cd "$here/../.." && pwd)"
. "$here/common.sh"
PROGRAM="$(realpath "$PROGRAM")"  # the captures run in the work folder
. "$here/views.sh"
start_xvfb 1024x768x24 || fail "no Xvfb"
for view in "${VIEWS[@]}"; do
    name="${view%%|*}"
    options="${view#*|}"
    # shellcheck disable=SC2086
    (cd "$WORK" && "$PROGRAM" --capture "$WORK/$name.png" $options 2>/dev/null)
    convert "$WORK/$name.png" -resize "$REFERENCE_SCALE" "$here/references/$name.png"
    echo "wrote references/$name.png"
done
