// Vector3 and the small vector helpers the scene, the renderer, the image library and the noise
// module share.
//
// Vector3 is three single-precision floats and nothing else, so that one (or an array of them) can
// be handed to GL as a three-float vector (glVertex3fv, glColor3fv). It is a plain value with no
// invariant: points, directions, normals and colours alike. Binary operations return a new vector;
// only Normalize and FastNormalize change the vector in place. Nothing here allocates or reports
// errors: normalising a zero vector, dividing by zero and FastInvSqrt of x <= 0 give non-finite or
// meaningless results, and callers never pass such values.
//
// FastInvSqrt is the approximate reciprocal square root (bit trick plus one Newton step) used where
// many vectors are normalised per frame or per texel: low by at most about 0.18 %, and never above
// 1/sqrt(x) except by the last float rounding (one unit in the last place, where the first guess
// was almost exact). Everything else uses the exact square root.
//
// Normal maps, the light-vector volume and the wave map store a signed component c in -1..1 as the
// byte trunc((c + 1) * 127.5): SignedComponentToByte. DirectionToRGB packs a direction that way.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

struct Vector3 {
    float x;
    float y;
    float z;

    // Scales the vector to unit length with the exact square root (no zero test).
    void Normalize();
    // Scales the vector to unit length with FastInvSqrt (no zero test).
    void FastNormalize();
};
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must stay a plain GL three-float vector");

inline float Square(float x) { return x * x; }

// Approximately 1 / sqrt(x) for x > 0: the bits of x as an integer, halved and subtracted from
// 0x5F3759DF, then one Newton-Raphson step. The bits move through memcpy and the arithmetic is
// unsigned, so no input (not even x <= 0 or NaN) is undefined behaviour; the halving keeps the
// sign bit, as an arithmetic shift of the signed integer would.
inline float FastInvSqrt(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint32_t half = (bits >> 1) | (bits & 0x80000000u);
    bits = 0x5F3759DFu - half;
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.5f * x * y * y);
}

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(float s, const Vector3& v) { return {s * v.x, s * v.y, s * v.z}; }
inline Vector3 operator*(const Vector3& v, float s) { return {s * v.x, s * v.y, s * v.z}; }
// Three divisions, not one reciprocal: the results are the correctly rounded quotients.
inline Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float LengthSquared(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float Length(const Vector3& v) { return std::sqrt(LengthSquared(v)); }
inline float Distance(const Vector3& a, const Vector3& b) { return Length(a - b); }

inline void Vector3::Normalize() {
    const float r = 1.0f / std::sqrt(x * x + y * y + z * z);
    x *= r;
    y *= r;
    z *= r;
}

inline void Vector3::FastNormalize() {
    const float r = FastInvSqrt(x * x + y * y + z * z);
    x *= r;
    y *= r;
    z *= r;
}

// The byte of a signed component: trunc((c + 1) * 127.5), clamped to 0..255 (0 for NaN), so that
// 0 maps to 127, 1 to 255 and -1 to 0. The clamp happens before the conversion to an integer, which
// keeps the conversion defined for every input.
inline std::uint8_t SignedComponentToByte(float c) {
    const float v = (c + 1.0f) * 127.5f;
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
}

// A direction as a packed texel: red = x in bits 0-7, green = y in bits 8-15, blue = z in bits
// 16-23, bits 24-31 zero (in memory, little-endian: R, G, B, 0). A vector longer than 1 is first
// scaled to unit length (exact square root); shorter ones, and those of length exactly 1, are
// encoded as they are. A NaN component gives byte 0.
inline std::uint32_t DirectionToRGB(float x, float y, float z) {
    const float s = x * x + y * y + z * z;
    if (s > 1.0f) {
        // A sum of squares that overflows a float is taken in double, so that a long finite
        // vector keeps its direction instead of collapsing to zero.
        float r = 1.0f / std::sqrt(s);
        if (std::isinf(s)) {
            const double sd = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
            r = static_cast<float>(1.0 / std::sqrt(sd));
        }
        x *= r;
        y *= r;
        z *= r;
    }
    return static_cast<std::uint32_t>(SignedComponentToByte(x)) |
           (static_cast<std::uint32_t>(SignedComponentToByte(y)) << 8) |
           (static_cast<std::uint32_t>(SignedComponentToByte(z)) << 16);
}
