/*
 * Describes each view of the scene as a View value and turns it into OpenGL state. The window,
 * reflection and refraction builders choose the camera, the projection and the side of the water;
 * SetUpView then loads the matrices, clears and sets culling before anything is drawn, and EndView
 * switches culling off afterwards.
 */
#include "scene/view.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace scene {

View WindowView(double aspect, const CameraPose& camera) {
    View view;
    view.aspect = aspect;
    view.camera = camera;
    return view;
}

// At exactly 0 both flags are false: the lower group, untinted.
void SetWindowGroup(View& window, float cameraY) {
    window.upperGroup = cameraY > 0.0f;
    window.underwater = cameraY < 0.0f;
}

View ReflectionView(const float* projection, const CameraPose& camera) {
    View view;
    // Only the pointer is kept, so the matrix must outlive the view.
    view.projection = projection;
    view.camera = camera;
    view.mirrored = true;
    view.upperGroup = camera.position.y > 0.0f;  // the camera's own side
    view.sprites = camera.position.y >= 0.0f;
    return view;
}

View RefractionView(const float* projection, const CameraPose& camera) {
    View view;
    view.projection = projection;
    view.camera = camera;
    view.upperGroup = camera.position.y < 0.0f;  // the far side, untinted
    view.sprites = camera.position.y < 0.0f;
    return view;
}

void LoadViewTransforms(const View& view) {
    glMatrixMode(GL_PROJECTION);
    if (view.projection) {
        glLoadMatrixf(view.projection);
    } else {
        glLoadIdentity();
        gluPerspective(75.0, view.aspect, 0.01f, 2000.0);
    }
    LoadViewTransform(view.camera);
    // Multiplied on last, so it acts on world coordinates first: y = 10 is drawn at -10.
    if (view.mirrored) glScalef(1, -1, 1);
}

void ClearView(const View& view) {
    if (view.clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void CullView(const View& view) {
    // The view transform's mirror in z turns every quad into a back face; a second mirror in
    // y = 0 turns them round again.
    glCullFace(view.mirrored ? GL_BACK : GL_FRONT);
    glEnable(GL_CULL_FACE);
}

void SetUpView(const View& view) {
    LoadViewTransforms(view);
    ClearView(view);
    CullView(view);
}

void EndView() { glDisable(GL_CULL_FACE); }

// Flipping y here cancels the view's own mirror, keeping sprites facing the camera.
Vector3 SpriteUp(const View& view, const Vector3& up) {
    return view.mirrored ? Vector3{up.x, -up.y, up.z} : up;
}

}  // namespace scene
