// One planar parallelogram surface of the room, stored by value in the frame's quad array.
#pragma once

#include "math/vector3.h"

struct Quad {
    Vector3 corners[4];  // drawing order: A, B, B + C - A, C
    int baseTexture;     // texture handle of the colour map
    int normalMap;       // texture handle of the normal map
    Vector3 tangent;     // B - A normalised: direction of increasing u
    Vector3 bitangent;   // C - A normalised: direction of increasing v
    Vector3 normal;      // tangent x bitangent
    float repeatU;       // texture repeats along A -> B
    float repeatV;       // texture repeats along A -> C
};
