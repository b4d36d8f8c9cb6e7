// Unit 0's coordinate for the water shader: the vertex's eye-space position, projected so that
// s/q and t/q run from 0 to 1 across the window, the fragment's own screen position.
#include <GL/gl.h>

#include "gl/renderer.h"
#include "scene/passes.h"

namespace scene {

void BeginWaterProjection(Renderer& renderer, const float* projection) {
    static const float kPlaneS[4] = {1, 0, 0, 0};
    static const float kPlaneT[4] = {0, 1, 0, 0};
    static const float kPlaneR[4] = {0, 0, 1, 0};
    renderer.SelectTextureUnit(0);
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenf(GL_R, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    // Planes given under the identity: the generated s, t, r are the eye-space x, y, z.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTexGenfv(GL_S, GL_EYE_PLANE, kPlaneS);
    glTexGenfv(GL_T, GL_EYE_PLANE, kPlaneT);
    glTexGenfv(GL_R, GL_EYE_PLANE, kPlaneR);
    glPopMatrix();
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(0.5f, 0.5f, 0.0f);
    glTranslatef(1.0f, 1.0f, 0.0f);
    glMultMatrixf(projection);
}

void EndWaterProjection(Renderer& renderer) {
    renderer.SelectTextureUnit(0);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
}

}  // namespace scene
