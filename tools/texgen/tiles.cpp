// floor4: glazed ceramic tiles in grout (see materials.h).
//
// The grid is shifted by half a tile so that the texture's border runs through tile middles: the
// grout joints, where the height changes, lie inside the texture.
#include <cmath>

#include "tools/texgen/materials.h"
#include "tools/texgen/noise.h"

namespace texgen {

namespace {

constexpr int TILES_PER_SIDE = 4;
constexpr float TILE_GROUT_HALF = 0.022f;  // half the joint width, in tiles
constexpr float TILE_CORNER = 0.035f;      // corner radius of a tile, in tiles
constexpr float TILE_BEVEL = 0.055f;       // width of the rounded edge of the glaze, in tiles

// Signed distance to the tile's rounded square (negative inside), p relative to the tile centre.
float TileDistance(float px, float py) {
    const float half = 0.5f - TILE_GROUT_HALF - TILE_CORNER;
    const float qx = std::fabs(px) - half;
    const float qy = std::fabs(py) - half;
    const float ox = qx > 0.0f ? qx : 0.0f;
    const float oy = qy > 0.0f ? qy : 0.0f;
    const float inside = std::fmin(std::fmax(qx, qy), 0.0f);
    return std::sqrt(ox * ox + oy * oy) + inside - TILE_CORNER;
}

Rgb TileColour(int tx, int ty, float u, float v) {
    const float shade = HashUnit(tx, ty, 41u) - 0.5f;
    const float warmth = HashUnit(tx, ty, 42u) - 0.5f;
    Rgb base{0.86f + 0.05f * shade + 0.02f * warmth, 0.82f + 0.05f * shade,
             0.73f + 0.05f * shade - 0.03f * warmth};
    // Cloudy glaze and fine speckle.
    const float cloud = Fbm(u, v, 6, 4, 0.55f, 43u);
    const float speckle = Fbm(u, v, 64, 2, 0.5f, 44u);
    float tone = 1.0f + 0.035f * cloud;
    if (speckle > 0.55f) tone -= 0.12f * Smoothstep(0.55f, 0.75f, speckle);
    return base * tone;
}

}  // namespace

Surface MakeTiles(int size) {
    Surface s(size);
    const float pixel = static_cast<float>(TILES_PER_SIDE) / static_cast<float>(size);  // in tiles
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float a = u * TILES_PER_SIDE + 0.5f;
            const float b = v * TILES_PER_SIDE + 0.5f;
            const int tx = static_cast<int>(std::floor(a)) % TILES_PER_SIDE;
            const int ty = static_cast<int>(std::floor(b)) % TILES_PER_SIDE;
            const float d = TileDistance(Fract(a) - 0.5f, Fract(b) - 0.5f);

            const float grit = Fbm(u, v, 96, 2, 0.6f, 45u);
            const float groutHeight = 0.22f + 0.03f * grit;
            const float depth = Clamp01(-d / TILE_BEVEL);
            const float profile = 1.0f - (1.0f - depth) * (1.0f - depth);
            const float wave = Fbm(u, v, 8, 3, 0.5f, 46u);
            const float tileHeight = 0.3f + 0.55f * profile + 0.012f * wave;
            const float onTile = 1.0f - Smoothstep(-pixel, pixel, d);

            const Rgb glaze = TileColour(tx, ty, u, v) * (0.82f + 0.18f * profile);
            const float soot = 0.78f + 0.22f * Smoothstep(0.0f, TILE_GROUT_HALF, d);
            const Rgb grout = Rgb{0.53f, 0.51f, 0.48f} * ((1.0f + 0.12f * grit) * soot);
            s.colour[s.Index(x, y)] = Mix(grout, glaze, onTile);
            s.height[s.Index(x, y)] = Mix(groutHeight, tileHeight, onTile);
        }
    }
    return s;
}

}  // namespace texgen
