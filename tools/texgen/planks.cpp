// Wood: the ceiling's boards (see materials.h).
//
// Eight rows of boards run along u, each one tile long, with one end joint per row at a hashed
// position. The rows are shifted by half a board width so that the tile's v border runs along the
// middle of a board. Each board has its own grain: growth rings warped by low-frequency noise,
// fine fibres along the board and, on some boards, a knot that the rings flow around. The grain
// is evaluated in the board's own coordinates, so it needs no period; a board that crosses the u
// border of the tile continues into the next repeat, which is the same board.
#include <cmath>

#include "tools/texgen/materials.h"
#include "tools/texgen/noise.h"

namespace texgen {

namespace {

constexpr int PLANK_ROWS = 8;
constexpr float PLANK_GAP = 1.6f;         // half the width of the dark joint, in pixels
constexpr float PLANK_BEVEL = 4.0f;       // width of the rounded board edge, in pixels
constexpr int PLANK_NOISE_PERIOD = 4096;  // large enough never to repeat on one board

float BoardNoise(float x, float y, std::uint32_t seed) {
    return GradientNoise(x, y, PLANK_NOISE_PERIOD, seed);
}

struct Grain {
    float late;   // 0 in early wood, 1 in the dark late wood of a ring
    float fibre;  // fine streaks along the board, about -1..1
    float knot;   // 1 in a knot's core, 0 away from it
};

// The grain at position (along, across) of a board: along in 0..1 of the board's length, across
// in 0..1 of its width. The board is a flat cut through a log whose axis runs along it: the rings
// it shows are the circles round the pith at the depth of the cut, and the cut's depth drifts
// along the board, which draws the arches of flat-sawn wood.
Grain BoardGrain(float along, float across, std::uint32_t board) {
    const int id = static_cast<int>(board);
    const float x = along * 8.0f;  // the board is 8 widths long: x and y in board widths
    const float y = across;
    const float ox = 37.0f + 61.0f * HashUnit(id, 0, 71u);
    const float oy = 53.0f + 59.0f * HashUnit(id, 1, 71u);
    const float pith = 0.2f + 0.6f * HashUnit(id, 2, 71u);
    const float depth = 0.35f + 0.25f * BoardNoise(x * 0.22f + ox, oy, 72u) + 0.05f * x / 8.0f;
    const float dy = (y - pith) * (1.0f + 0.15f * BoardNoise(x * 0.5f + ox, y + oy, 73u));
    float radius =
        std::sqrt(dy * dy + depth * depth) + 0.02f * BoardNoise(x * 2.0f + ox, y * 3.0f + oy, 75u);
    float knot = 0.0f;
    if (HashUnit(id, 3, 71u) < 0.4f) {
        const float kx = 1.0f + 6.0f * HashUnit(id, 4, 71u);
        const float ky = 0.25f + 0.5f * HashUnit(id, 5, 71u);
        const float kdx = (x - kx) * 0.8f;
        const float kdy = (y - ky) * 1.6f;
        const float d2 = kdx * kdx + kdy * kdy;
        radius += 0.12f * std::exp(-d2 * 5.0f);
        knot = 1.0f - Smoothstep(0.006f, 0.012f, d2);
        radius += 0.05f * knot * std::sqrt(d2);
    }
    const float ring = Fract(radius * 16.0f);
    Grain g;
    g.late = Smoothstep(0.62f, 0.82f, ring) * (1.0f - Smoothstep(0.86f, 1.0f, ring));
    g.fibre = 0.6f * BoardNoise(x * 4.0f + ox, y * 70.0f + oy, 74u) +
              0.4f * BoardNoise(x * 20.0f + ox, y * 140.0f + oy, 76u);
    g.knot = knot;
    return g;
}

}  // namespace

Surface MakePlanks(int size) {
    Surface s(size);
    const float rowPixels = static_cast<float>(size) / PLANK_ROWS;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float b = v * PLANK_ROWS + 0.5f;
            const int row = static_cast<int>(std::floor(b)) % PLANK_ROWS;
            const float across = Fract(b);
            const float joint = 0.08f + 0.84f * HashUnit(row, 0, 70u);
            const float along = Fract(u - joint);
            const std::uint32_t board = static_cast<std::uint32_t>(row);

            // Distance to the board's nearest side, in pixels.
            const float sideDistance = std::fmin(across, 1.0f - across) * rowPixels;
            const float endDistance = std::fmin(along, 1.0f - along) * static_cast<float>(size);
            const float edge = std::fmin(sideDistance, endDistance) - PLANK_GAP;
            const float e = Clamp01(edge / PLANK_BEVEL);
            const float profile = 1.0f - (1.0f - e) * (1.0f - e);
            const float onBoard = Smoothstep(-0.7f, 0.7f, edge);

            const Grain g = BoardGrain(along, across, board);
            const float tint = 2.0f * (HashUnit(row, 1, 70u) - 0.5f);
            const float streak = Fbm(along, across, 3, 3, 0.5f, 77u + board);
            const Rgb early{0.78f + 0.06f * tint, 0.58f + 0.05f * tint, 0.37f + 0.03f * tint};
            const Rgb late{0.60f + 0.05f * tint, 0.40f + 0.04f * tint, 0.23f + 0.02f * tint};
            Rgb wood = Mix(early, late, g.late) * (1.0f + 0.09f * g.fibre + 0.06f * streak);
            wood = Mix(wood, Rgb{0.36f, 0.22f, 0.11f}, 0.8f * g.knot);
            wood = wood * (0.75f + 0.25f * profile);
            const Rgb gap{0.16f, 0.10f, 0.06f};

            const float boardHeight =
                0.35f + 0.5f * profile + 0.05f * g.late + 0.015f * g.fibre - 0.04f * g.knot;
            s.colour[s.Index(x, y)] = Mix(gap, wood, onBoard);
            s.height[s.Index(x, y)] = Mix(0.12f, boardHeight, onBoard);
        }
    }
    return s;
}

}  // namespace texgen
