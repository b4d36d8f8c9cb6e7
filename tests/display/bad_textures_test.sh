#!/usr/bin/env bash
# The demo with a bad texture folder: each of the twelve texture files in turn missing, cut to
# half its size, or replaced by a file of another format under its name (a PNG as a .dds, a DDS
# as a .png). In every case the capture mode (SDL's offscreen driver, no X server) must exit 0,
# write its picture, name the bad file on exactly one line of stderr, report no GL error, and
# still draw the rest of the scene (the picture is not black).
#
#   bad_textures_test.sh PROGRAM TEXTURES_DIR
#
# One copy of the program sits in a folder with no Textures beside it, so the only textures it
# can find are the case's own, at ../Textures from the case's working directory. The cases run
# in parallel, a few frames each at a small size.
set -u
program="$1"
textures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

names=(font2.dds Corona2.png floor4.dds floor4Bump.png Wood.dds WoodBump.png wooddecoration1.dds
       wooddecoration1Bump.png Fieldstone.dds FieldstoneBump.png picture3.dds picture3Bump.png)
for name in "${names[@]}"; do
    [ -f "$textures/$name" ] || { echo "FAIL: no $textures/$name to start from" >&2; exit 1; }
done
mkdir -p "$work/program/bin"
cp "$program" "$work/program/bin/waterroom"

# make_case DIR NAME HOW: a Textures folder beside DIR/bin with NAME spoilt as HOW says.
make_case() {
    local dir="$1" name="$2" how="$3"
    mkdir -p "$dir/bin" "$dir/Textures"
    cp "$textures"/* "$dir/Textures/"
    local file="$dir/Textures/$name"
    case "$how" in
        missing) rm "$file" ;;
        half) truncate -s $(( $(stat -c %s "$file") / 2 )) "$file" ;;
        other)
            if [[ "$name" == *.dds ]]; then cp "$textures/Corona2.png" "$file"; else cp "$textures/Wood.dds" "$file"; fi ;;
    esac
}

# run_case DIR NAME HOW: prints nothing on success, the reason on failure.
run_case() {
    local dir="$1" name="$2" how="$3" status=0
    (cd "$dir/bin" && SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 \
        "$work/program/bin/waterroom" --capture "$dir/out.png" --frames 3 --size 256x192 \
        >"$dir/stdout" 2>"$dir/stderr") || status=$?
    local what="$name $how"
    if [ "$status" -ne 0 ]; then echo "$what: exit status $status: $(tail -n 3 "$dir/stderr")"; return; fi
    local lines
    lines="$(grep -c -F "$name" "$dir/stderr")"
    if [ "$lines" -ne 1 ]; then echo "$what: $lines stderr lines name the file: $(cat "$dir/stderr")"; return; fi
    if grep -q 'GL error' "$dir/stderr"; then echo "$what: $(grep 'GL error' "$dir/stderr" | head -n 1)"; return; fi
    # A missing file's line gives the paths looked at, the last one beside the program.
    if [ "$how" = missing ] && ! grep -F "$name" "$dir/stderr" | grep -q -F "$work/program/bin/../Textures/$name"; then
        echo "$what: the line does not give the paths looked at: $(grep -F "$name" "$dir/stderr")"; return
    fi
    local size mean
    size="$(identify -format '%w x %h' "$dir/out.png" 2>/dev/null)"
    if [ "$size" != "256 x 192" ]; then echo "$what: the capture is '$size', not 256 x 192"; return; fi
    mean="$(convert "$dir/out.png" -colorspace Gray -format '%[fx:int(mean*1000)]' info:)"
    if [ "$mean" -lt 20 ]; then echo "$what: the picture is almost black (mean grey $mean/1000)"; return; fi
}

cases=()
i=0
for name in "${names[@]}"; do
    for how in missing half other; do
        i=$((i + 1))
        make_case "$work/case$i" "$name" "$how"
        cases+=("$work/case$i $name $how")
    done
done
export -f run_case
export work
failures="$(printf '%s\n' "${cases[@]}" | xargs -P "${BAD_TEXTURE_JOBS:-6}" -L 1 bash -c 'run_case "$@"' _)"
if [ -n "$failures" ]; then
    echo "FAIL:" >&2
    echo "$failures" >&2
    exit 1
fi
echo "PASS: ${#cases[@]} bad texture folders: each file named once, the rest drawn, exit 0"
