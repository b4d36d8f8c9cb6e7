// The lights' paths: products of slow sines and cosines around (0, 160, 0), radius 700; their
// colours pulse with a period of about 21 s (components above 1 are clamped by GL).
#include <cmath>

#include "scene/light.h"

namespace scene {

namespace {

Light MakeLight(const Vector3& position, float r, float g, float b) {
    return Light{position, 700.0f, {r, g, b, 1.0f}};
}

}  // namespace

Lights AnimateLights(float t) {
    const float l = (std::cos(0.1f * t) + 0.5f) * 4.0f;
    return Lights{
        MakeLight(Vector3{std::cos(0.243f * t) * std::sin(0.341f * t) * 256.0f,
                          std::sin(0.203f * t) * std::cos(0.191f * t) * 128.0f + 160.0f,
                          std::sin(0.172f * t) * std::cos(0.311f * t) * 256.0f},
                  1.0f, l, l),
        MakeLight(Vector3{std::sin(0.192f * t) * std::cos(0.341f * t) * 256.0f,
                          std::cos(0.491f * t) * std::sin(0.243f * t) * 128.0f + 160.0f,
                          std::sin(0.192f * t) * std::cos(0.265f * t) * 256.0f},
                  l, 1.0f, l)};
}

}  // namespace scene
