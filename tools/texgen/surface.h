// The working image of the texture generator and the small shaping helpers its patterns share.
//
// A Surface is a square tile of `size` x `size` pixels, rows from the top: a colour (red, green,
// blue in 0..1, display values) and a height (0..1, bright is high) per pixel. Patterns fill both
// from one description, so the relief sits exactly under the features. ToRgba8 and ToGrey8
// quantise them for the writers (rounded, clamped); ToGrey8 adds a hashed sub-level dither so that
// gentle slopes do not turn into visible terraces in the normal map.
#pragma once

#include <cstdint>
#include <vector>

namespace texgen {

struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
};

inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b + a * -1.0f) * t; }

inline float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float Smoothstep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
// The distance from x to the nearest integer (0..0.5): the position within a periodic band.
float DistanceToInteger(float x);
// x wrapped into 0..1.
float Fract(float x);

struct Surface {
    int size = 0;
    std::vector<Rgb> colour;    // size * size
    std::vector<float> height;  // size * size, 0..1

    explicit Surface(int sideLength)
        : size(sideLength),
          colour(static_cast<std::size_t>(sideLength) * static_cast<std::size_t>(sideLength)),
          height(static_cast<std::size_t>(sideLength) * static_cast<std::size_t>(sideLength)) {}
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
               static_cast<std::size_t>(x);
    }
};

// RGBA bytes, alpha 255.
std::vector<std::uint8_t> ToRgba8(const Surface& surface);
// Grey bytes of the height.
std::vector<std::uint8_t> ToGrey8(const Surface& surface);

}  // namespace texgen
