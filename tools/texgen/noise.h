// Periodic noise for the texture generator: integer hashing, gradient noise, fractal sums and a
// cellular (Voronoi) pattern, all tiling with an integer period so that a texture made from them
// repeats without a seam.
//
// Coordinates are lattice units: a pattern with period P is evaluated at x, y in 0..P (usually
// u * P, v * P for texture coordinates u, v in 0..1) and f(x + P, y) == f(x, y). Every function is
// a pure function of its arguments and a seed: no state, no global random generator, so the same
// call gives the same value on every run. Periods must be at least 1.
#pragma once

#include <cstdint>

namespace texgen {

// A well-mixed 32-bit hash of two lattice coordinates and a seed.
std::uint32_t Hash2(int x, int y, std::uint32_t seed);
// The hash mapped to [0, 1).
float HashUnit(int x, int y, std::uint32_t seed);

// Gradient noise in about -1..1 (0 at every lattice point), period `period` in x and y.
float GradientNoise(float x, float y, int period, std::uint32_t seed);

// Fractal sum of `octaves` gradient noises at u, v in tile units (0..1 is one period): octave k
// has frequency baseFrequency * 2^k and amplitude gain^k; the sum is divided by the total
// amplitude, so it stays in about -1..1. Periodic in u and v with period 1.
float Fbm(float u, float v, int baseFrequency, int octaves, float gain, std::uint32_t seed);

// The nearest feature point of a periodic cellular pattern: one point per lattice cell, placed at
// a hashed position inside the cell (jitter 0 puts it at the centre, 1 anywhere in the cell).
struct CellSample {
    float nearest = 0;  // distance to the nearest point
    float edge = 0;     // distance to the boundary of the nearest point's cell (rounded at
                        // corners by `roundness`, see Cells)
    int cellX = 0;      // lattice cell of the nearest point, wrapped into 0..period-1
    int cellY = 0;
    float offsetX = 0;  // position relative to the nearest point
    float offsetY = 0;
};

// Evaluates the pattern at (x, y). `roundness` > 0 blends the distances to the neighbouring
// boundaries smoothly (in lattice units), which rounds the cells' corners; 0 keeps them sharp.
CellSample Cells(float x, float y, int period, float jitter, float roundness, std::uint32_t seed);

}  // namespace texgen
