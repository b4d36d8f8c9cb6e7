// wooddecoration1: one carved panel per tile (see materials.h).
//
// From the border inwards: a flat rail (the tile border runs along its middle, so the repeat
// joins rail to rail), a half-round moulding, a row of beads, the sunk field with a small boss in
// each corner, a raised ring and an eight-petalled rosette with a central boss. Heights come from
// that layout; the colour is walnut grain along u, lightened on raised parts and darkened in the
// hollows (the local mean height minus the height, from a periodic box blur).
#include <cmath>

#include "tools/texgen/materials.h"
#include "tools/texgen/noise.h"

namespace texgen {

namespace {

// A rounded bump of radius `radius` around distance 0: 1 at the centre, 0 at the radius.
float Dome(float distance, float radius) {
    const float t = Clamp01(1.0f - (distance * distance) / (radius * radius));
    return std::sqrt(t);
}

// The carved relief at p in -1..1 (panel coordinates, centre 0), 0..1.
float PanelHeight(float px, float py) {
    const float ax = std::fabs(px);
    const float ay = std::fabs(py);
    const float square = std::fmax(ax, ay);  // 1 at the panel's border
    const float rail = 0.72f;
    const float field = 0.34f;
    if (square > 0.86f) return rail;
    // Half-round moulding between the rail and the field.
    if (square > 0.74f) {
        const float bead = Dome(square - 0.80f, 0.06f);
        return Mix(field, rail, Smoothstep(0.74f, 0.80f, square)) * 0.85f + 0.25f * bead;
    }
    float h = field;
    // Beads along the inside of the moulding: 11 per side.
    if (square > 0.64f) {
        const float along = (ax > ay ? py : px) * 0.5f + 0.5f;
        const float cell = DistanceToInteger(along * 11.0f) / 11.0f * 2.0f;
        const float d = std::sqrt(cell * cell + (square - 0.69f) * (square - 0.69f));
        h = std::fmax(h, field + 0.22f * Dome(d, 0.04f));
    }
    // Corner bosses with a dimple.
    const float cx = ax - 0.5f;
    const float cy = ay - 0.5f;
    const float corner = std::sqrt(cx * cx + cy * cy);
    h = std::fmax(h, field + 0.3f * Dome(corner, 0.09f) - 0.12f * Dome(corner, 0.03f));
    // Raised ring round the rosette.
    const float r = std::sqrt(px * px + py * py);
    h = std::fmax(h, field + 0.24f * Dome(r - 0.5f, 0.035f));
    // Eight petals: the outline swells and narrows with the angle; each petal domes to a ridge
    // and has a groove along its middle.
    const float angle = std::atan2(py, px);
    const float lobe = std::fabs(std::cos(4.0f * angle));
    const float outline = 0.42f * (0.62f + 0.38f * std::pow(lobe, 0.6f));
    if (r < outline) {
        const float petal = std::sqrt(Clamp01(1.0f - (r / outline) * (r / outline)));
        const float groove = Smoothstep(0.92f, 1.0f, lobe) * Smoothstep(0.1f, 0.2f, r) * 0.06f;
        h = std::fmax(h, field + 0.42f * petal * (0.75f + 0.25f * lobe) - groove);
    }
    // Central boss on the petals.
    if (r < 0.09f) h = std::fmax(h, field + 0.46f + 0.16f * Dome(r, 0.09f));
    return Clamp01(h);
}

// Mean of the height over a (2 * radius + 1)^2 box, wrapping round the tile.
std::vector<float> BlurPeriodic(const std::vector<float>& h, int size, int radius) {
    std::vector<float> rows(h.size());
    std::vector<float> out(h.size());
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                sum += h[static_cast<std::size_t>(y * size + (x + k + size) % size)];
            }
            rows[static_cast<std::size_t>(y * size + x)] = sum * scale;
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                sum += rows[static_cast<std::size_t>(((y + k + size) % size) * size + x)];
            }
            out[static_cast<std::size_t>(y * size + x)] = sum * scale;
        }
    }
    return out;
}

// Straight walnut grain along u: close rings, gently wavy, with fine pores.
Rgb Walnut(float u, float v) {
    const float warp = 0.8f * Fbm(u, v, 2, 3, 0.5f, 81u) + 0.25f * Fbm(u, v, 6, 2, 0.5f, 82u);
    const float ring = Fract(v * 26.0f + warp * 0.9f);
    const float late = Smoothstep(0.6f, 0.85f, ring) * (1.0f - Smoothstep(0.88f, 1.0f, ring));
    const float fibre = GradientNoise(u * 16.0f, v * 256.0f, 16, 83u);
    const float shade = Fbm(u, v, 3, 3, 0.5f, 85u);
    const Rgb early{0.52f, 0.34f, 0.20f};
    const Rgb dark{0.38f, 0.23f, 0.12f};
    return Mix(early, dark, late) * (1.0f + 0.06f * fibre + 0.06f * shade);
}

}  // namespace

Surface MakeCarvedPanel(int size) {
    Surface s(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float tool = 0.01f * Fbm(u, v, 32, 2, 0.5f, 84u);  // chisel marks
            s.height[s.Index(x, y)] = PanelHeight(u * 2.0f - 1.0f, v * 2.0f - 1.0f) + tool;
        }
    }
    const std::vector<float> mean = BlurPeriodic(s.height, size, size / 64);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const std::size_t i = s.Index(x, y);
            const float hollow = Clamp01((mean[i] - s.height[i]) * 7.0f);
            const float lift = 0.72f + 0.6f * s.height[i];
            s.colour[i] = Walnut(u, v) * (lift * (1.0f - 0.65f * hollow));
        }
    }
    return s;
}

}  // namespace texgen
