// Procedural noise: Perlin gradient noise in one, two and three dimensions, a turbulence sum,
// Perlin's bias and gain curves, and two generators of dynamic 128 x 128 RGBA textures (the
// animated wave normal map of the water, and a fire effect).
//
// The lattice tables (permutation P, gradients G1, G2, G3; 8194 entries each) are process-wide and
// filled by InitNoise from a seed through the C library's srand/rand, so their contents follow the
// platform's rand sequence. Until the first InitNoise they are zero and every noise value is 0; the
// noise functions never initialise the tables themselves (the wave generator does, on its first
// refresh, with seed 0).
//
// Lattice: a coordinate v is offset by 4096 and truncated toward zero (the sum taken exactly, so the
// fraction is exact before it is rounded to a float); the cell index is masked to 0..255, so the
// noise repeats every 256 units on each axis and is 0 at every integer lattice point. Below -4096
// the truncation goes toward zero from the other side and the noise is discontinuous there (kept as
// it is; the demo's coordinates stay far inside). Every table index is masked, so no input reads
// outside the tables: a finite coordinate of any size works (from 2^31 on a float is a multiple of
// 256, a lattice point), and a NaN or infinite coordinate makes the result NaN.
//
// Generators: called as a ProceduralTexture's generator with the addresses of its pixel pointer,
// width and height and the scene time in ticks of 2^-20 s. Each always writes 128 x 128; it writes a
// null pixel pointer unless at least 16000 ticks passed since its own last refresh (a clock that
// runs backwards gives no refresh; the first refresh needs a time of at least 16000), and otherwise
// the address of its static buffer of 128 x 128 RGBA bytes, row 0 first, valid and unchanged until
// its next refresh. Nothing is allocated.
//
// Single-threaded: the tables, the generators' state and rand's state are shared without locks.
// InitNoise reseeds rand, which changes what later callers of rand receive.
#pragma once

#include <cstdint>

#include "math/vector3.h"

constexpr int NOISE_TABLE_SIZE = 4096;                       // B: gradients and permutation size
constexpr int NOISE_TABLE_ENTRIES = 2 * NOISE_TABLE_SIZE + 2;  // each table; the top half repeats
constexpr int NOISE_LATTICE_MASK = 255;                      // period of the noise on each axis
constexpr double NOISE_OFFSET = 4096.0;                      // added to a coordinate before the cell

constexpr int NOISE_MAP_SIZE = 128;                  // generators' width and height in texels
constexpr std::int64_t NOISE_REFRESH_TICKS = 16000;  // least time between two refreshes

// The lattice tables. Entries NOISE_TABLE_SIZE + i repeat entries i (for i = 0..4097), because
// lookups reach index P[...] + 255, at most 4350.
struct NoiseTables {
    std::int32_t p[NOISE_TABLE_ENTRIES];      // 0..4095: a permutation of 0..4095
    float g1[NOISE_TABLE_ENTRIES];            // in -1 .. 1 - 1/4096
    float g2[NOISE_TABLE_ENTRIES][2];         // unit vectors (zero if all components drew 0)
    // Unit vectors (zero if all components drew 0) x, y, z, then a 0 that pads each entry to 16
    // bytes, so that the lattice sum loads a gradient with one aligned load.
    alignas(16) float g3[NOISE_TABLE_ENTRIES][4];
};

// Fills the tables from the seed: srand(seed), then per entry i one rand for G1, two for G2 and
// three for G3 (each ((rand % 8192) - 4096) / 4096, gradients divided by their exact length), then
// the permutation shuffle, then the copies into the top half. The same seed gives the same tables.
void InitNoise(std::int32_t seed);

// Read-only view of the tables, for tests and tools.
const NoiseTables& GetNoiseTables();

float Noise1(float x);
float Noise2(const float* v);  // v: two floats x, y (not null)
float Noise3(const float* v);  // v: three floats x, y, z (not null)
inline float Noise3(const Vector3& v) {
    const float c[3] = {v.x, v.y, v.z};
    return Noise3(c);
}

// Noise of `dimensions` floats: 0 for 0 dimensions (v may then be null), Noise1 for 1, Noise2 for 2,
// Noise3 for any other count (3, larger or negative). A null v gives 0.
float Noise(const float* v, int dimensions);

// Sum of |Noise3(f * v)| / f for f = frequency, frequency / 2, ... while f >= 1. A frequency below 1,
// NaN or infinite gives 0 (an infinite one would never halve below 1). A null v gives 0.
float Turbulence(const float* v, float frequency);

// Perlin's bias: a^(ln b / ln 0.5). b = 0.5 is the identity.
float Bias(float a, float b);
// Perlin's gain: 0 below a = 0.001, 1 above 0.999, otherwise two bias-like halves of exponent
// ln(1 - b) / ln 0.5. b = 0.5 is the identity between the clamps.
float Gain(float a, float b);

// The animated wave normal map: texel (r, c) is the unit normal of (h, m, 1), where h and m are Noise3
// at ((r - 63.5) * s, (c - 63.5) * s, time * 1e-6) for s = 0.132 and 0.212, normalised with
// FastInvSqrt and stored as R = byte(h k), G = byte(m k), B = byte(k), A = 128 with the signed
// component encoding (so B >= 127). Calls InitNoise(0) on its first refresh.
void GenerateNoiseNormalMap(unsigned char** pixels, std::uint32_t* width, std::uint32_t* height,
                            std::int64_t time);

// A fire effect on bytes: a random seed row at the bottom, heat rising one row per refresh with
// averaging and cooling and swaying by a texel, coloured through the fire palette (A = 0). Builds its
// wobble and random-byte tables (with rand) on its first refresh.
void GenerateFire(unsigned char** pixels, std::uint32_t* width, std::uint32_t* height,
                  std::int64_t time);

// The fire palette: 256 RGBA entries, indexed by heat. A smooth ramp: black at 0, dark blue
// (0, 0, 40) at 7, through purple to red (128, 0, 0) at 23, orange (252, 36, 0) at 56, yellow
// (252, 250, 4) at 184, white at 255; A = 0 throughout.
const std::uint8_t* GetFirePalette();

// Tests only: zero the tables and put both generators back to their initial state.
void ResetNoiseForTesting();
