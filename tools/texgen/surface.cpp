// Quantising a Surface for the writers (see surface.h).
#include "tools/texgen/surface.h"

#include <cmath>

#include "tools/texgen/noise.h"

namespace texgen {

namespace {

std::uint8_t ToByte(float value) {
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128. An input of 1 gives
    // 255.5, which the next line caps at 255.
    const float scaled = Clamp01(value) * 255.0f + 0.5f;
    return static_cast<std::uint8_t>(scaled >= 255.0f ? 255.0f : scaled);
}

}  // namespace

float DistanceToInteger(float x) { return std::fabs(x - std::floor(x + 0.5f)); }

// floor goes down for negatives too, so -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }

std::vector<std::uint8_t> ToRgba8(const Surface& surface) {
    std::vector<std::uint8_t> bytes(surface.colour.size() * 4);
    for (std::size_t i = 0; i < surface.colour.size(); ++i) {
        bytes[i * 4 + 0] = ToByte(surface.colour[i].r);
        bytes[i * 4 + 1] = ToByte(surface.colour[i].g);
        bytes[i * 4 + 2] = ToByte(surface.colour[i].b);
        bytes[i * 4 + 3] = 255;
    }
    return bytes;
}

std::vector<std::uint8_t> ToGrey8(const Surface& surface) {
    std::vector<std::uint8_t> bytes(surface.height.size());
    for (int y = 0; y < surface.size; ++y) {
        for (int x = 0; x < surface.size; ++x) {
            // The offset is in fractions of a grey level: a height of 100.4 levels becomes 100
            // with a hash of 0.25 and 101 with 0.75. Hashing the pixel position keeps it
            // repeatable.
            const float dither = (HashUnit(x, y, 0xD17Eu) - 0.5f) / 255.0f;
            bytes[surface.Index(x, y)] = ToByte(surface.height[surface.Index(x, y)] + dither);
        }
    }
    return bytes;
}

}  // namespace texgen
