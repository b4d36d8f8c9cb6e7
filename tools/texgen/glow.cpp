// Corona2: the light sprite (see materials.h).
//
// The value falls as (1 - r^2)^2 from the centre to the inscribed circle (r = 1), which reaches 0
// with a zero slope, so the sprite, added to the picture, shows no rim; a narrower bright core
// sits on top. Grey: the light's colour tints it when drawn.
#include <cmath>

#include "tools/texgen/materials.h"

namespace texgen {

std::vector<std::uint8_t> MakeGlow(int size) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                                  3);
    const float half = 0.5f * static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r2 = dx * dx + dy * dy;
            const float fall = Clamp01(1.0f - r2);
            const float value = fall * fall * (0.5f + 0.5f * std::exp(-r2 * 16.0f));
            const float scaled = value * 255.0f + 0.5f;
            const std::uint8_t byte = static_cast<std::uint8_t>(scaled >= 255.0f ? 255.0f : scaled);
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                    static_cast<std::size_t>(x)) *
                                   3;
            rgb[at] = rgb[at + 1] = rgb[at + 2] = byte;
        }
    }
    return rgb;
}

}  // namespace texgen
