// The drawing passes: the lit surfaces, the water grid and the light sprites. Each draw states
// all it needs in the Renderer's requests and calls Apply; whatever it does not request is off.
#include <GL/gl.h>
#include <GL/glext.h>

#include "app/main_frame.h"
#include "gl/extensions.h"
#include "gl/renderer.h"

namespace {

constexpr int kUpperGroupEnd = 17;  // quads 0-16 lie above the water, 17 on below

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

void CMainFrame::DrawSurfaces(bool underwater, bool upperGroup) {
    const int first = upperGroup ? 0 : kUpperGroupEnd;
    const int end = upperGroup ? kUpperGroupEnd : m_quads.Count();
    DrawLightingPasses(first, end);
    DrawBasePass(first, end, underwater);
}

void CMainFrame::DrawLightingPasses(int first, int end) {
    // Both lights first: N.L with attenuation, from the light-vector volume (unit 0) dotted with
    // the normal map (unit 1), times the light's colour; the second light screen-blended on.
    for (int i = 0; i < 2; ++i) {
        const Light& light = m_lights[i];
        for (int q = first; q < end; ++q) {
            const Quad& quad = m_quads[q];
            m_renderer->texture[0] = m_lightVolume;
            m_renderer->texture[1] = quad.normalMap;
            m_renderer->texEnv[0] = TexEnvDot3TexNext;
            m_renderer->texEnv[1] = TexEnvModulatePrimary;
            if (i == 1) m_renderer->SetBlend(GL_ONE_MINUS_DST_COLOR, GL_ONE);
            m_renderer->Apply();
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

void CMainFrame::DrawBasePass(int first, int end, bool underwater) {
    // The colour: colour x (0.2 x alpha + light); under water without red.
    //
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
        const Quad& quad = m_quads[q];
        m_renderer->texture[0] = quad.baseTexture;
        m_renderer->texEnv[0] = TexEnvModulate;
        m_renderer->texture[1] = quad.normalMap >= 0 ? m_whiteTexture : -1;
        m_renderer->texEnv[1] = TexEnvModulatePrimary;
        m_renderer->SetBlend(GL_SRC_ALPHA, GL_SRC_COLOR);
        m_renderer->Apply();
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

void CMainFrame::DrawWater() {
    m_renderer->shader = m_waterShader;
    m_renderer->texture[0] = m_refractionTexture;
    m_renderer->texture[1] = m_reflectionTexture;
    m_renderer->texture[2] = m_waveTexture;
    m_renderer->Apply();

    m_waterGrid.SetCamera(m_cameraPos);
    m_waterGrid.Draw();
}

void CMainFrame::DrawCoronas(const Vector3& right, const Vector3& up) {
    m_renderer->texture[0] = m_coronaTexture;
    m_renderer->SetBlend(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    m_renderer->Apply();
    glDepthMask(GL_FALSE);  // depth-tested, but the sprites leave the depth buffer alone
    for (const Light& light : m_lights) {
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
