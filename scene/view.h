// One pass's view of the room: its projection and view transform, whether the world is mirrored
// in the water plane, which group of quads it draws, and what it clears. The window's pass and
// the two render textures each have one; the functions below set a view up in GL.
#pragma once

#include "math/vector3.h"
#include "scene/camera.h"

namespace scene {

struct View {
    // The projection to load (16 floats, column-major, as saved from the window's pass); null:
    // the window's own perspective, 75 degrees over `aspect`, near 0.01, far 2000.
    const float* projection = nullptr;
    double aspect = 4.0 / 3.0;
    CameraPose camera{};      // the view transform's camera
    bool mirrored = false;    // the world mirrored in y = 0: the winding flips, so back faces are culled
    bool upperGroup = true;   // the group above the water (quads 0 to 16), else the one below
    bool underwater = false;  // the colour pass without red
    bool clear = true;        // colour and depth cleared before the surfaces
    bool sprites = false;     // the lights' sprites drawn after the surfaces
};

// The window's view: its own perspective over `aspect`, from `camera` (the camera before this
// frame's step: the keys move it after its transforms are set).
View WindowView(double aspect, const CameraPose& camera);
// The window's group for the camera where it now stands, `cameraY`: its own side of the water
// (on the water, the one below), without red from under it.
void SetWindowGroup(View& window, float cameraY);
// The view from the camera's side mirrored in the water, for the reflection texture; `camera`
// above the water (y 0 or more) sees its sprites there too.
View ReflectionView(const float* projection, const CameraPose& camera);
// The far side of the water as the camera sees it, for the refraction texture; from under the
// water the lights shine through, so their sprites are drawn there.
View RefractionView(const float* projection, const CameraPose& camera);

// The projection, then the view transform (and the mirror); the matrix mode stays GL_MODELVIEW.
void LoadViewTransforms(const View& view);
// The clear the view asks for, and the depth test (GL_LEQUAL: later passes over the same quads
// get through).
void ClearView(const View& view);
// Culls the faces turned away: GL_FRONT, or GL_BACK when mirrored.
void CullView(const View& view);
// A render texture's setup: the transforms, the clear and depth test, the culling.
void SetUpView(const View& view);
// Culling off again once the surfaces are drawn.
void EndView();

// The sprites' up vector in the view: mirrored with the world.
Vector3 SpriteUp(const View& view, const Vector3& up);

}  // namespace scene
