// Periodic hash, gradient noise, fractal sums and cellular noise (see noise.h).
#include "tools/texgen/noise.h"

#include <cmath>

namespace texgen {

namespace {

// The % operator keeps the sign of the dividend, so negative coordinates need the correction: -1
// with period 8 gives -1, then 7.
int Wrap(int value, int period) {
    const int r = value % period;
    return r < 0 ? r + period : r;
}

// Runs from 0 to 1 with zero first and second derivatives at both ends, so the noise shows no
// crease where lattice cells meet.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// 64 unit gradients spread evenly round the circle, built once (thread-safe static).
struct GradientTable {
    float xy[64][2];
    GradientTable() {
        for (int i = 0; i < 64; ++i) {
            // The half step keeps every gradient off the axes; the first one points at 2.8125
            // degrees.
            const double angle = 6.283185307179586 * (i + 0.5) / 64.0;
            xy[i][0] = static_cast<float>(std::cos(angle));
            xy[i][1] = static_cast<float>(std::sin(angle));
        }
    }
};

// The top 6 bits of the hash give an index of 0..63, which cannot leave the table.
void Gradient(std::uint32_t hash, float& gx, float& gy) {
    static const GradientTable s_table;
    gx = s_table.xy[hash >> 26][0];
    gy = s_table.xy[hash >> 26][1];
}

}  // namespace

// Works in unsigned arithmetic, where overflow wraps and negative coordinates are well defined. It
// is not periodic itself, so callers wrap the coordinates first. Changing a constant changes every
// pattern built on it.
std::uint32_t Hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216.
// Converting all 32 bits could round up to 1.
float HashUnit(int x, int y, std::uint32_t seed) {
    return static_cast<float>(Hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float GradientNoise(float x, float y, int period, std::uint32_t seed) {
    // Rounding down rather than towards zero keeps the fraction in 0..1 for negative input: -0.25
    // lies in cell -1 at 0.75.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = x - fx;
    const float ty = y - fy;
    float corner[4];
    for (int k = 0; k < 4; ++k) {
        const int dx = k & 1;
        const int dy = k >> 1;
        float gx;
        float gy;
        // Only the hashed corner is wrapped, while the distances below stay unwrapped. With period
        // 4, x = 3.5 takes its right-hand gradient from column 0, which closes the seam.
        Gradient(Hash2(Wrap(x0 + dx, period), Wrap(y0 + dy, period), seed), gx, gy);
        corner[k] = gx * (tx - static_cast<float>(dx)) + gy * (ty - static_cast<float>(dy));
    }
    const float sx = Fade(tx);
    const float sy = Fade(ty);
    const float top = corner[0] + (corner[1] - corner[0]) * sx;
    const float bottom = corner[2] + (corner[3] - corner[2]) * sx;
    // The raw range is about +-0.71; scale it to about +-1.
    return (top + (bottom - top) * sy) * 1.41f;
}

float Fbm(float u, float v, int baseFrequency, int octaves, float gain, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    int frequency = baseFrequency;
    // Frequencies stay whole numbers, so each octave repeats at the tile edge, and the seed step
    // gives each its own lattice. At least one octave is needed, or the final division is 0 / 0.
    // Three octaves with gain 0.5 divide by 1.75.
    for (int k = 0; k < octaves; ++k) {
        sum += amplitude * GradientNoise(u * static_cast<float>(frequency),
                                         v * static_cast<float>(frequency), frequency,
                                         seed + static_cast<std::uint32_t>(k) * 7919u);
        total += amplitude;
        amplitude *= gain;
        frequency *= 2;
    }
    return sum / total;
}

CellSample Cells(float x, float y, int period, float jitter, float roundness, std::uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    // Feature points of the 5 x 5 neighbourhood, relative to (x, y).
    float px[25];
    float py[25];
    int best = 0;
    float bestDistance2 = 1e30f;
    // With jitter up to 1 the point of the sample's own cell is at most about 1.42 away, so the
    // nearest point lies within two cells in each direction.
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            const int n = (j + 2) * 5 + (i + 2);
            const int wx = Wrap(cx + i, period);
            const int wy = Wrap(cy + j, period);
            const float ox = 0.5f + jitter * (HashUnit(wx, wy, seed) - 0.5f);
            const float oy = 0.5f + jitter * (HashUnit(wx, wy, seed ^ 0x5bd1e995u) - 0.5f);
            // The hash uses the wrapped cell but the position uses the unwrapped one, so a point
            // across the seam keeps its true distance.
            px[n] = static_cast<float>(cx + i) + ox - x;
            py[n] = static_cast<float>(cy + j) + oy - y;
            const float d2 = px[n] * px[n] + py[n] * py[n];
            if (d2 < bestDistance2) {
                bestDistance2 = d2;
                best = n;
            }
        }
    }
    CellSample s;
    s.nearest = std::sqrt(bestDistance2);
    // Undoes the numbering of n: 13 gives column 13 % 5 - 2 = 1 and row 13 / 5 - 2 = 0.
    s.cellX = Wrap(cx + best % 5 - 2, period);
    s.cellY = Wrap(cy + best / 5 - 2, period);
    s.offsetX = -px[best];
    s.offsetY = -py[best];
    // Distance to each bisector between the nearest point and another one; the cell boundary is
    // the nearest of them. A soft minimum rounds the corners where two bisectors meet.
    float hardMin = 1e30f;
    float softSum = 0.0f;
    for (int n = 0; n < 25; ++n) {
        if (n == best) continue;
        const float dx = px[n] - px[best];
        const float dy = py[n] - py[best];
        const float length = std::sqrt(dx * dx + dy * dy);
        // Coinciding points have no bisector, and dividing by their distance would fail.
        if (length < 1e-6f) continue;
        // (x, y) is the origin: its distance to the bisector of best and n.
        const float mx = 0.5f * (px[n] + px[best]);
        const float my = 0.5f * (py[n] + py[best]);
        // Projects the midpoint onto the direction from best to n. Points at -0.2 and 0.8 on the x
        // axis have their midpoint at 0.3, so d is 0.3.
        const float d = (mx * dx + my * dy) / length;
        if (d < hardMin) hardMin = d;
        if (roundness > 0.0f) softSum += std::exp(-d / roundness);
    }
    // If every exponential underflows to 0, the logarithm would be infinite, so the sharp distance
    // is used instead. Two boundaries both 0.1 away with roundness 0.05 give about 0.065, so edge
    // shrinks near corners and can fall below 0.
    if (roundness > 0.0f && softSum > 0.0f) {
        const float soft = -roundness * std::log(softSum);
        s.edge = soft < hardMin ? soft : hardMin;
    } else {
        s.edge = hardMin;
    }
    return s;
}

}  // namespace texgen
