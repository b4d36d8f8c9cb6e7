// The two moving lights: their record, rewritten completely at the start of every frame, and the
// paths and colours they follow.
#pragma once

#include <array>

#include "math/vector3.h"

struct Light {
    Vector3 position;  // world position
    float radius;      // reach; the sprite's half-size is 0.06 x radius
    float colour[4];   // r, g, b, a as a GL vertex colour; components above 1 are passed as they are
};

namespace scene {

using Lights = std::array<Light, 2>;

// Both lights at animation time t (3.0 per second; sines and cosines take radians): light 0
// pulses between red and white, light 1 between green and white, both inside the room.
Lights AnimateLights(float t);

}  // namespace scene
