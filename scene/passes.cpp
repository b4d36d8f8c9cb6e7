#include "scene/passes.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/extensions.h"
#include "gl/renderer.h"
#include "scene/room.h"
#include "scene/scene.h"
#include "scene/water_grid.h"

namespace {

// The texture coordinates of a quad's corners, in corner order, before the repeats.
constexpr float kCornerU[4] = {0, 1, 1, 0};
constexpr float kCornerV[4] = {0, 0, 1, 1};

void MultiTexCoord3f(GLenum unit, float s, float t, float r) {
    if (ext::glMultiTexCoord3fARB) ext::glMultiTexCoord3fARB(unit, s, t, r);
}

void MultiTexCoord2f(GLenum unit, float s, float t) {
    if (ext::glMultiTexCoord2fARB) ext::glMultiTexCoord2fARB(unit, s, t);
}

}  // namespace

float FresnelWeight(const Vector3& camera, float x, float z) {
    if (camera.y < 0.0f) return 1.0f;  // from under the water only the refraction shows
    const float d2 = Square(camera.x - x) + Square(camera.y) + Square(camera.z - z);
    return camera.y * FastInvSqrt(d2);
}

namespace scene {

void DrawSurfaces(Renderer& renderer, const GrowArray<Quad>& quads, const Lights& lights, int lightVolume,
                  int whiteTexture, bool underwater, bool upperGroup) {
    const int first = GroupFirst(upperGroup);
    const int end = GroupEnd(quads, upperGroup);
    DrawLightingPasses(renderer, quads, first, end, lights, lightVolume);
    DrawBasePass(renderer, quads, first, end, underwater, whiteTexture);
}

void DrawLightingPasses(Renderer& renderer, const GrowArray<Quad>& quads, int first, int end, const Lights& lights,
                        int lightVolume) {
    for (int i = 0; i < 2; ++i) {
        const Light& light = lights[static_cast<std::size_t>(i)];
        for (int q = first; q < end; ++q) {
            const Quad& quad = quads[q];
            renderer.texture[0] = lightVolume;
            renderer.texture[1] = quad.normalMap;
            renderer.texEnv[0] = TexEnvDot3TexNext;
            renderer.texEnv[1] = TexEnvModulatePrimary;
            if (i == 1) renderer.SetBlend(GL_ONE_MINUS_DST_COLOR, GL_ONE);
            renderer.Apply();
            glColor4fv(light.colour);
            glBegin(GL_QUADS);
            for (int k = 0; k < 4; ++k) {
                // The light vector in the quad's tangent space, scaled so that the light's radius
                // reaches the volume's boundary, moved into the volume's cube.
                const Vector3 toLight = light.position - quad.corners[k];
                const Vector3 v = (toLight * 0.5f) / light.radius;
                MultiTexCoord3f(GL_TEXTURE0_ARB, Dot(quad.tangent, v) + 0.5f, Dot(quad.bitangent, v) + 0.5f,
                                Dot(quad.normal, v) + 0.5f);
                MultiTexCoord2f(GL_TEXTURE1_ARB, kCornerU[k] * quad.repeatU, kCornerV[k] * quad.repeatV);
                glVertex3fv(&quad.corners[k].x);
            }
            glEnd();
        }
    }
}

void DrawBasePass(Renderer& renderer, const GrowArray<Quad>& quads, int first, int end, bool underwater,
                  int whiteTexture) {
    // Unit 1 stays enabled as in the lighting passes (a 2D texture times the vertex colour, with
    // the normal map's coordinates), although the colour does not need it. The GL_LEQUAL test
    // only lets this pass through if it computes exactly the lighting passes' depth, and a
    // driver may compute depth differently for a different set of enabled units (llvmpipe does,
    // by up to three steps of 2^-24, and then rejects whole rows of pixels inside the
    // triangles). On unit 1 it changes nothing: the colour is multiplied by the vertex colour
    // (r, 1, 1), whose red is 0 only where the red is already 0, and the alpha by the texture's,
    // which is 1. The texture is a 1 x 1 white one sampled without filtering rather than the
    // normal map (whose alpha is 1 as well), which is cheaper to read. A quad without a normal
    // map had none on unit 1 in the lighting passes either, and keeps it so.
    const float red = underwater ? 0.0f : 1.0f;
    for (int q = first; q < end; ++q) {
        const Quad& quad = quads[q];
        renderer.texture[0] = quad.baseTexture;
        renderer.texEnv[0] = TexEnvModulate;
        renderer.texture[1] = quad.normalMap >= 0 ? whiteTexture : -1;
        renderer.texEnv[1] = TexEnvModulatePrimary;
        renderer.SetBlend(GL_SRC_ALPHA, GL_SRC_COLOR);
        renderer.Apply();
        glColor4f(red, 1.0f, 1.0f, 0.2f);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const float u = kCornerU[k] * quad.repeatU, v = kCornerV[k] * quad.repeatV;
            glTexCoord2f(u, v);
            MultiTexCoord2f(GL_TEXTURE1_ARB, u, v);
            glVertex3fv(&quad.corners[k].x);
        }
        glEnd();
    }
}

void DrawWater(Renderer& renderer, const WaterTextures& water, WaterGrid& grid, const Vector3& camera) {
    renderer.shader = water.shader;
    renderer.texture[0] = water.refraction;
    renderer.texture[1] = water.reflection;
    renderer.texture[2] = water.wave;
    renderer.Apply();

    grid.SetCamera(camera);
    grid.Draw();
}

void DrawCoronas(Renderer& renderer, const Lights& lights, int coronaTexture, const Vector3& right,
                 const Vector3& up) {
    renderer.texture[0] = coronaTexture;
    renderer.SetBlend(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    renderer.Apply();
    glDepthMask(GL_FALSE);  // depth-tested, but the sprites leave the depth buffer alone
    for (const Light& light : lights) {
        const Vector3& p = light.position;
        const float s = 0.06f * light.radius;
        const Vector3 sr = right * s;
        const Vector3 su = up * s;
        glColor3fv(light.colour);
        glBegin(GL_QUADS);
        const Vector3 corners[4] = {p - sr - su, p + sr - su, p + sr + su, p - sr + su};
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(kCornerU[k], kCornerV[k]);
            glVertex3fv(&corners[k].x);
        }
        glEnd();
    }
    glDepthMask(GL_TRUE);
}

}  // namespace scene
