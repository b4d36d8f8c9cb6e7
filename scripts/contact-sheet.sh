#!/usr/bin/env bash
# Rebuilds docs/textures.png, the contact sheet of the generated textures: each colour map (read
# and decoded by the demo's own DDS reader), its height map and the normal map the demo makes of
# it, the font's coverage, the light sprite, and a line of overlay text at the demo's glyph
# aspect. With --tiles DIR it also writes a 3 x 3 repeat of every material into DIR, for
# checking that the tiles join without a seam.
# Needs ImageMagick; builds texgen and its preview helper in build-sheet/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tiles_dir=""
if [ "${1:-}" = "--tiles" ]; then tiles_dir="${2:?--tiles needs a folder}"; fi

build="$root/build-sheet"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target texgen texgen_preview -j"$(nproc)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bin/texgen" "$work/tex"
preview="$build/bin/texgen_preview"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

tiles=()
add() { tiles+=(-label "$2" "$1"); }
for stem in floor4 Wood wooddecoration1 Fieldstone picture3; do
    "$preview" colour "$work/tex/$stem.dds" "$work/$stem.png"
    "$preview" normal "$work/tex/${stem}Bump.png" "$work/${stem}Normal.png"
    add "$work/$stem.png" "$stem.dds"
    add "$work/tex/${stem}Bump.png" "${stem}Bump.png"
    add "$work/${stem}Normal.png" "$stem normal map"
done
"$preview" colour "$work/tex/font2.dds" "$work/font2.png"
add "$work/font2.png" "font2.dds (alpha)"
add "$work/tex/Corona2.png" "Corona2.png"

# "60 fps" from the font's cells at the size the overlay draws them in a 1333 x 1000 window
# (0.03 x 0.03 of the window: 40 x 30 pixels), white over a dark blue.
text="60 fps"
cells=()
for ((k = 0; k < ${#text}; ++k)); do
    code=$(printf '%d' "'${text:k:1}")
    convert "$work/font2.png" -crop "32x32+$((code % 16 * 32))+$((code / 16 * 32))" +repage \
            -resize '40x30!' "$work/cell$k.png"
    cells+=("$work/cell$k.png")
done
convert "${cells[@]}" +append "$work/line.png"
convert -size 240x30 xc:'#203050' \( -size 240x30 xc:white "$work/line.png" -compose CopyOpacity \
        -composite \) -compose Over -composite \
        -gravity center -background '#203050' -extent 256x256 "$work/text.png"
add "$work/text.png" "overlay text (4:3 cells)"

mkdir -p "$root/docs"
montage -font "$font" -pointsize 12 "${tiles[@]}" -tile 6x -geometry 256x256+3+3 \
        -background '#e8e8e8' "$work/sheet.png"
convert "$work/sheet.png" -strip -depth 8 -define png:compression-level=9 "$root/docs/textures.png"
echo "wrote $root/docs/textures.png ($(stat -c %s "$root/docs/textures.png") bytes)"

if [ -n "$tiles_dir" ]; then
    mkdir -p "$tiles_dir"
    for stem in floor4 Wood wooddecoration1 Fieldstone picture3; do
        for image in "$work/$stem.png" "$work/${stem}Normal.png"; do
            name="$(basename "$image" .png)"
            convert "$image" "$image" "$image" +append "$work/row.png"
            convert "$work/row.png" "$work/row.png" "$work/row.png" -append -resize 768x768 \
                    "$tiles_dir/${name}3x3.png"
        done
    done
    echo "wrote 3 x 3 repeats into $tiles_dir"
fi
