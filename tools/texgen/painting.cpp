// picture3: a landscape painting in a gilt frame (see materials.h).
//
// The quad that shows the picture is 2:3, so the description works in "wall" coordinates
// X = u (0..1 across) and Y = 1.5 v (0..1.5 down): shapes drawn in X, Y come out undistorted on
// the wall. The frame is a moulding whose profile is a function of the distance to the outer
// border (mitred where the bands meet, since each point takes the nearer border), with a row of
// leaves along its torus. The canvas shows a lake at sunset between mountains, with two cypresses
// in the foreground, brushed and on a visible weave.
#include <cmath>

#include "tools/texgen/materials.h"
#include "tools/texgen/noise.h"

namespace texgen {

namespace {

constexpr float PAINTING_TALL = 1.5f;      // wall height over wall width
constexpr float PAINTING_FRAME = 0.085f;   // frame width, in wall units
constexpr float PAINTING_HORIZON = 0.56f;  // horizon, from the canvas top (0..1)
constexpr int PAINTING_NOISE_PERIOD = 4096;

float Noise(float x, float y, std::uint32_t seed) {
    return GradientNoise(x, y, PAINTING_NOISE_PERIOD, seed);
}

float Ridge(float x, float frequency, std::uint32_t seed) {
    return 0.6f * Noise(x * frequency, 3.5f, seed) +
           0.3f * Noise(x * frequency * 2.3f, 7.5f, seed) +
           0.1f * Noise(x * frequency * 5.1f, 11.5f, seed);
}

float Dome(float t) { return std::sqrt(Clamp01(1.0f - t * t)); }

// The frame's height across its width: t = 0 at the outer edge, 1 at the canvas. From the outside
// in: a rising lip, a torus carrying a row of leaves, a cove, a bead and the drop to the canvas.
// `leaf` is the position along the frame in leaf periods.
float FrameProfile(float t, float leaf) {
    float h = 0.78f * Smoothstep(0.0f, 0.12f, t);
    if (t > 0.12f) h = 0.62f + 0.16f * (1.0f - Smoothstep(0.12f, 0.3f, t));
    if (t > 0.47f) h = 0.62f - 0.1f * std::sin(3.14159265f * Clamp01((t - 0.47f) / 0.28f));
    const float torusT = (t - 0.3f) / 0.17f;
    const float leaves = 0.75f + 0.25f * std::cos(6.2831853f * leaf) *
                                     Smoothstep(0.0f, 0.6f, 1.0f - std::fabs(torusT));
    h = std::fmax(h, 0.62f + 0.36f * Dome(torusT) * leaves);
    h = std::fmax(h, 0.58f + 0.16f * Dome((t - 0.84f) / 0.07f));
    if (t > 0.91f) h = Mix(h, 0.36f, Smoothstep(0.91f, 1.0f, t));
    return h;
}

Rgb Gilt(float height, float t, float u, float v) {
    const Rgb deep{0.42f, 0.29f, 0.12f};
    const Rgb gold{0.80f, 0.62f, 0.30f};
    const Rgb bright{0.98f, 0.86f, 0.55f};
    Rgb c = height < 0.7f ? Mix(deep, gold, Smoothstep(0.5f, 0.7f, height))
                          : Mix(gold, bright, Smoothstep(0.8f, 1.0f, height));
    // Worn gilding shows the red ground on the outer edge and in patches.
    const float wear = Fbm(u, v, 24, 3, 0.5f, 121u);
    if (wear > 0.35f && t < 0.5f)
        c = Mix(c, Rgb{0.52f, 0.24f, 0.14f}, 0.6f * Smoothstep(0.35f, 0.55f, wear));
    return c * (0.95f + 0.08f * Fbm(u, v, 64, 2, 0.5f, 122u));
}

Rgb Sky(float cx, float cy) {
    const float t = Clamp01(cy / PAINTING_HORIZON);
    const Rgb top{0.16f, 0.25f, 0.52f};
    const Rgb middle{0.52f, 0.52f, 0.72f};
    const Rgb low{0.98f, 0.66f, 0.40f};
    Rgb c = t < 0.55f ? Mix(top, middle, t / 0.55f) : Mix(middle, low, (t - 0.55f) / 0.45f);
    // The sun and its glow (distances in wall units).
    const float dx = (cx - 0.64f) * 0.83f;
    const float dy = (cy - 0.33f) * 1.33f;
    const float d = std::sqrt(dx * dx + dy * dy);
    c = Mix(c, Rgb{1.0f, 0.72f, 0.38f}, 0.75f * std::exp(-d * 8.0f));
    c = Mix(c, Rgb{1.0f, 0.78f, 0.42f}, 1.0f - Smoothstep(0.045f, 0.052f, d));
    // Streaks of cloud, lit from below near the horizon.
    const float cloud =
        Noise(cx * 3.0f, cy * 14.0f, 123u) + 0.5f * Noise(cx * 7.0f, cy * 30.0f, 124u);
    const float amount = Smoothstep(0.25f, 0.8f, cloud) * (1.0f - Smoothstep(0.7f, 0.95f, t));
    const Rgb cloudColour = Mix(Rgb{0.55f, 0.5f, 0.62f}, Rgb{0.98f, 0.7f, 0.6f}, t);
    return Mix(c, cloudColour, 0.75f * amount);
}

// Mountains and hills over the sky, or nothing (false).
bool Land(float cx, float cy, Rgb& colour) {
    const float far = PAINTING_HORIZON - 0.11f - 0.09f * Ridge(cx, 3.0f, 125u) -
                      0.06f * std::exp(-((cx - 0.25f) * (cx - 0.25f)) * 30.0f);
    const float near = PAINTING_HORIZON - 0.035f - 0.04f * Ridge(cx, 5.0f, 126u);
    if (cy >= near) {
        const float shade = 0.85f + 0.15f * Noise(cx * 30.0f, cy * 30.0f, 127u);
        colour = Rgb{0.17f, 0.27f, 0.25f} * shade;
        return true;
    }
    if (cy >= far) {
        const float haze = Smoothstep(far, PAINTING_HORIZON, cy);
        colour = Mix(Rgb{0.38f, 0.36f, 0.54f}, Rgb{0.66f, 0.54f, 0.62f}, haze);
        return true;
    }
    return false;
}

Rgb Canvas(float cx, float cy) {
    const float shore = 0.82f + 0.03f * Ridge(cx, 4.0f, 129u);
    Rgb c;
    if (cy < PAINTING_HORIZON) {
        if (!Land(cx, cy, c)) c = Sky(cx, cy);
    } else if (cy < shore) {
        // The lake mirrors the sky and the land, broken by ripples.
        const float depth = (cy - PAINTING_HORIZON) / (shore - PAINTING_HORIZON);
        const float ripple = 0.012f * Noise(cx * 6.0f, cy * 90.0f, 130u) * (0.3f + depth);
        const float my = 2.0f * PAINTING_HORIZON - cy;
        Rgb mirrored;
        if (!Land(cx + ripple, my, mirrored)) mirrored = Sky(cx + ripple, my);
        const float glint = Smoothstep(0.4f, 0.9f, Noise(cx * 20.0f, cy * 160.0f, 131u)) *
                            std::exp(-std::fabs(cx - 0.64f) * 14.0f);
        c = Mix(mirrored * 0.78f, Rgb{1.0f, 0.9f, 0.7f}, 0.8f * glint);
        c = Mix(c, Rgb{0.12f, 0.2f, 0.3f}, 0.35f * depth);
    } else {
        const float grass = Noise(cx * 50.0f, cy * 25.0f, 132u);
        c = Mix(Rgb{0.2f, 0.27f, 0.12f}, Rgb{0.33f, 0.33f, 0.16f}, 0.5f + 0.5f * grass);
        const float flower = Noise(cx * 70.0f, cy * 45.0f, 133u);
        c = Mix(c, Rgb{0.8f, 0.68f, 0.32f}, 0.7f * Smoothstep(0.62f, 0.75f, flower));
    }
    // Two cypresses on the left: tall, narrow, ragged.
    const float trees[2][3] = {{0.17f, 0.3f, 0.055f}, {0.28f, 0.42f, 0.04f}};
    for (const auto& tree : trees) {
        const float top = tree[1];
        const float base = 0.93f;
        if (cy < top || cy > base) continue;
        const float along = (cy - top) / (base - top);
        const float width = tree[2] * std::sqrt(along) * (1.0f - 0.5f * along * along) *
                            (1.0f + 0.35f * Noise(cx * 5.0f, cy * 60.0f, 134u));
        const float dx = cx - tree[0];
        if (std::fabs(dx) < width) {
            const float lit = Smoothstep(-width, width, dx);
            c = Mix(Rgb{0.05f, 0.11f, 0.07f}, Rgb{0.2f, 0.26f, 0.12f}, lit * 0.7f);
        }
    }
    // Brush work.
    const float stroke = Noise(cx * 45.0f, cy * 140.0f, 135u);
    return c * (1.0f + 0.05f * stroke);
}

}  // namespace

Surface MakePainting(int size) {
    Surface s(size);
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel;
            const float v = (static_cast<float>(y) + 0.5f) * pixel;
            const float wx = u;
            const float wy = v * PAINTING_TALL;
            const float toSide = std::fmin(wx, 1.0f - wx);
            const float toEnd = std::fmin(wy, PAINTING_TALL - wy);
            const float border = std::fmin(toSide, toEnd);
            const std::size_t i = s.Index(x, y);
            if (border < PAINTING_FRAME) {
                const float t = border / PAINTING_FRAME;
                // Leaves run along the band: the vertical bands count along Y, the others X.
                const float along = toSide < toEnd ? wy : wx;
                const float leaf = along / (PAINTING_FRAME * 0.5f);
                const float h = FrameProfile(t, leaf);
                s.height[i] = h;
                s.colour[i] = Gilt(h, t, u, v);
                continue;
            }
            const float cx = (wx - PAINTING_FRAME) / (1.0f - 2.0f * PAINTING_FRAME);
            const float cy = (wy - PAINTING_FRAME) / (PAINTING_TALL - 2.0f * PAINTING_FRAME);
            // Four samples per pixel smooth the hard outlines of the hills and the trees.
            const float sx = 0.25f * pixel / (1.0f - 2.0f * PAINTING_FRAME);
            const float sy =
                0.25f * pixel * PAINTING_TALL / (PAINTING_TALL - 2.0f * PAINTING_FRAME);
            const Rgb paint = (Canvas(cx - sx, cy - sy) + Canvas(cx + sx, cy - sy) +
                               Canvas(cx - sx, cy + sy) + Canvas(cx + sx, cy + sy)) *
                              0.25f;
            // The frame's shadow on the canvas edge.
            const float shadow = Smoothstep(PAINTING_FRAME, PAINTING_FRAME + 0.02f, border);
            s.colour[i] = paint * (0.7f + 0.3f * shadow);
            const float weave = 0.5f + 0.25f * (std::sin(static_cast<float>(x) * 2.0944f) +
                                                std::sin(static_cast<float>(y) * 2.0944f));
            const float luminance = 0.3f * paint.r + 0.59f * paint.g + 0.11f * paint.b;
            s.height[i] = 0.34f + 0.02f * weave + 0.03f * Noise(cx * 45.0f, cy * 140.0f, 135u) +
                          0.04f * luminance;
        }
    }
    return s;
}

}  // namespace texgen
