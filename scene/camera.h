// The camera: where it stands and how it is turned, its basis in world space as the view
// transform gives it, and one frame's step by the held movement keys.
#pragma once

#include "math/vector3.h"

namespace scene {

struct CameraPose {
    Vector3 position;
    float pitch;  // degrees about x
    float yaw;    // degrees about y
    float roll;   // degrees about z
};

// The start view (also where Enter puts the camera back).
constexpr CameraPose kCameraStart{{384.0f, 257.0f, -383.0f}, 30.0f, -48.0f, 0.0f};

// The camera's unit vectors in world space.
struct CameraBasis {
    Vector3 right, up, back;
};

// The basis from a modelview matrix as glGetFloatv gives it (column-major).
CameraBasis BasisOf(const float* modelview);

// The movement keys held this frame.
struct CameraKeys {
    bool left, right, forward, backward, down, up;
};

// `position` moved `step` world units along the held keys' directions (opposite keys cancel;
// diagonal movement is no faster); unchanged when no direction remains.
Vector3 StepCamera(const Vector3& position, const CameraKeys& keys, const CameraBasis& basis, float step);

// The view transform of `camera` on the modelview matrix (which it leaves as the matrix mode):
// roll, pitch, yaw, a mirror in z (so the camera looks along +z with +x to the right, and every
// quad reaches GL as a back face), then the camera's position.
void LoadViewTransform(const CameraPose& camera);

}  // namespace scene
