// The five materials of the room and the light sprite, each a procedural description that fills
// colour and height together (see surface.h). Every material tiles seamlessly: all its noise is
// periodic over the tile and every repeating feature fits the tile a whole number of times. Where
// the normal map's clamped border would otherwise cut through a slope, the layouts are shifted so
// that the tile edge runs through a flat part (the middle of a ceramic tile, of a plank, of a
// panel).
//
// The quads show a texture with u growing to the viewer's left (their corners run
// counter-clockwise from the top right), so the images appear mirrored on the walls; nothing here
// depends on handedness, and the painting has no lettering.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/texgen/surface.h"

namespace texgen {

// floor4: glazed ceramic tiles, 4 x 4 per tile, in grey grout; cream with per-tile shading.
Surface MakeTiles(int size);
// Wood: the ceiling's boards, 8 across the tile, with staggered end joints, rings and knots.
Surface MakePlanks(int size);
// wooddecoration1: one carved panel per tile: moulded frame, sunk field, a central rosette and
// corner ornaments, in darker wood.
Surface MakeCarvedPanel(int size);
// Fieldstone: rounded stones of mixed colours set in mortar.
Surface MakeFieldstone(int size);
// picture3: a landscape painting on canvas in a gilt frame. Drawn for a 2:3 (portrait) quad, so
// the texture's v axis is squeezed by 1.5 against u.
Surface MakePainting(int size);
// Corona2: an RGB glow, white at the centre, falling smoothly to black at the inscribed circle and
// black beyond it. 3 bytes per pixel.
std::vector<std::uint8_t> MakeGlow(int size);

}  // namespace texgen
