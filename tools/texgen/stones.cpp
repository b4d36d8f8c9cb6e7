// Fieldstone: rounded stones in mortar (see materials.h).
//
// A periodic cellular pattern (8 x 8 cells, one stone per cell) under a periodic domain warp
// gives irregular outlines; the distance to the cell's rounded boundary shapes each stone as a
// dome with a mortar joint between neighbours. Each stone draws its colour from a small palette
// of field-stone tones and gets speckles, faint veins and its own height.
#include <cmath>

#include "tools/texgen/materials.h"
#include "tools/texgen/noise.h"

namespace texgen {

namespace {

constexpr int STONE_CELLS = 8;

const Rgb STONE_PALETTE[] = {
    {0.63f, 0.61f, 0.57f},  // grey
    {0.71f, 0.62f, 0.47f},  // tan
    {0.63f, 0.47f, 0.35f},  // rust
    {0.53f, 0.57f, 0.60f},  // blue-grey
    {0.45f, 0.44f, 0.42f},  // dark grey
    {0.79f, 0.75f, 0.67f},  // cream
    {0.58f, 0.54f, 0.47f},  // brownish grey
};
constexpr int STONE_PALETTE_SIZE = sizeof(STONE_PALETTE) / sizeof(STONE_PALETTE[0]);

}  // namespace

Surface MakeFieldstone(int size) {
    Surface s(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float wx = u * STONE_CELLS + 0.45f * Fbm(u, v, 3, 4, 0.5f, 91u);
            const float wy = v * STONE_CELLS + 0.45f * Fbm(u, v, 3, 4, 0.5f, 92u);
            const CellSample c = Cells(wx, wy, STONE_CELLS, 0.85f, 0.08f, 93u);

            const float gap = 0.055f + 0.03f * Fbm(u, v, 16, 2, 0.5f, 94u);
            const float t = Clamp01((c.edge - gap) / 0.28f);
            const float dome = std::sqrt(t * (2.0f - t));  // round shoulder, flat top
            const float lift = HashUnit(c.cellX, c.cellY, 95u) - 0.5f;
            const float pits = Fbm(u, v, 48, 3, 0.55f, 96u);
            const float stoneHeight = 0.32f + (0.5f + 0.14f * lift) * dome + 0.03f * pits;
            const float grit = Fbm(u, v, 128, 2, 0.6f, 97u);
            const float mortarHeight = 0.2f + 0.04f * grit;
            const float pixel = static_cast<float>(STONE_CELLS) / static_cast<float>(size);
            const float onStone = Smoothstep(gap - pixel, gap + pixel, c.edge);

            const int pick = static_cast<int>(HashUnit(c.cellX, c.cellY, 98u) * STONE_PALETTE_SIZE);
            const float shade = 0.9f + 0.2f * HashUnit(c.cellX, c.cellY, 99u);
            const float speckle = Fbm(u, v, 96, 2, 0.5f, 100u + static_cast<std::uint32_t>(pick));
            const float vein =
                1.0f - Smoothstep(0.0f, 0.06f,
                                  std::fabs(Fbm(u, v, 6, 3, 0.5f,
                                                101u + static_cast<std::uint32_t>(pick))));
            const float mottle = Fbm(u, v, 12, 3, 0.5f, 102u);
            float tone = shade * (1.0f + 0.1f * speckle + 0.08f * mottle) * (0.72f + 0.28f * dome);
            Rgb stone = STONE_PALETTE[pick] * tone;
            stone = Mix(stone, Rgb{0.86f, 0.84f, 0.8f}, 0.35f * vein * (pick % 2 == 0 ? 1.f : 0.f));

            const float nearStone = Smoothstep(0.0f, gap, c.edge);
            const Rgb mortar =
                Rgb{0.58f, 0.55f, 0.49f} * ((1.0f + 0.15f * grit) * (1.0f - 0.25f * nearStone));
            s.colour[s.Index(x, y)] = Mix(mortar, stone, onStone);
            s.height[s.Index(x, y)] = Mix(mortarHeight, stoneHeight, onStone);
        }
    }
    return s;
}

}  // namespace texgen
