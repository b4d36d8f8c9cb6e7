/*
 * Turns held keys into a camera step along axes read from the view matrix, and loads that matrix
 * from the pose.
 */
#include "scene/camera.h"

#include <GL/gl.h>

namespace scene {

// Rows of the rotation part are the eye axes in world space, which holds because the view
// transform only rotates and mirrors.
CameraBasis BasisOf(const float* m) {
    return CameraBasis{Vector3{m[0], m[4], m[8]}, Vector3{m[1], m[5], m[9]}, Vector3{m[2], m[6], m[10]}};
}

Vector3 StepCamera(const Vector3& position, const CameraKeys& keys, const CameraBasis& basis, float step) {
    Vector3 direction{0.0f, 0.0f, 0.0f};
    if (keys.left) direction = -basis.right;
    if (keys.right) direction = direction + basis.right;
    if (keys.forward) direction = direction - basis.back;
    if (keys.backward) direction = direction + basis.back;
    if (keys.down) direction = direction - basis.up;
    if (keys.up) direction = direction + basis.up;
    // Opposite keys sum to zero, which has no direction to normalize.
    if (LengthSquared(direction) == 0.0f) return position;
    direction.Normalize();
    return position + direction * step;
}

void LoadViewTransform(const CameraPose& camera) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL applies these to a vertex in reverse: translation first, roll last.
    glRotatef(camera.roll, 0, 0, 1);
    glRotatef(camera.pitch, 1, 0, 0);
    glRotatef(camera.yaw, 0, 1, 0);
    glScalef(1, 1, -1);
    glTranslatef(-camera.position.x, -camera.position.y, -camera.position.z);
}

}  // namespace scene
