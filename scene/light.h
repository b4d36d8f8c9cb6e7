// One of the two moving lights; rewritten completely at the start of every frame.
#pragma once

#include "math/vector3.h"

struct Light {
    Vector3 position;  // world position
    float radius;      // reach; the sprite's half-size is 0.06 x radius
    float colour[4];   // r, g, b, a as a GL vertex colour; components above 1 are passed as they are
};
