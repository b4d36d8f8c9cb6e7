// Vector3: three single-precision floats and nothing else, so that an array of them (or one)
// can be handed to GL as a three-float vector. Used for points, directions, normals, colours.
#pragma once

struct Vector3 {
    float x;
    float y;
    float z;
};
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must stay a plain GL three-float vector");
