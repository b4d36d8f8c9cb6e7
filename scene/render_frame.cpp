// RenderFrame: one frame, run whenever the message queue is idle. Steps the clock, moves the
// lights and the camera, draws the room, refreshes one of the water's two render textures
// (both on the first frame), draws the water, the light sprites and the overlay, and swaps.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cmath>

#include "app/main_frame.h"
#include "gl/gl_error_check.h"
#include "gl/renderer.h"

int CMainFrame::s_frameCount = 0;
FrameRateHistory CMainFrame::s_fpsHistory;

namespace {

const Vector3 kStartPosition{384.0f, 257.0f, -383.0f};
constexpr float kStartPitch = 30.0f;
constexpr float kStartYaw = -48.0f;

// The camera's basis in world space, from the modelview matrix (column-major).
Vector3 RightOf(const float* m) { return Vector3{m[0], m[4], m[8]}; }
Vector3 UpOf(const float* m) { return Vector3{m[1], m[5], m[9]}; }
Vector3 BackOf(const float* m) { return Vector3{m[2], m[6], m[10]}; }

void SetLight(Light& light, const Vector3& position, float r, float g, float b) {
    light.position = position;
    light.radius = 700.0f;
    light.colour[0] = r;
    light.colour[1] = g;
    light.colour[2] = b;
    light.colour[3] = 1.0f;
}

}  // namespace

void CMainFrame::SetViewTransform() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(m_cameraRoll, 0, 0, 1);
    glRotatef(m_cameraPitch, 1, 0, 0);
    glRotatef(m_cameraYaw, 0, 1, 0);
    // Looking along +z with +x to the right: this mirror turns every quad into a back face.
    glScalef(1, 1, -1);
    glTranslatef(-m_cameraPos.x, -m_cameraPos.y, -m_cameraPos.z);
}

void CMainFrame::AnimateLights(float t) {
    const float l = (std::cos(0.1f * t) + 0.5f) * 4.0f;
    SetLight(m_lights[0],
             Vector3{std::cos(0.243f * t) * std::sin(0.341f * t) * 256.0f,
                     std::sin(0.203f * t) * std::cos(0.191f * t) * 128.0f + 160.0f,
                     std::sin(0.172f * t) * std::cos(0.311f * t) * 256.0f},
             1.0f, l, l);
    SetLight(m_lights[1],
             Vector3{std::sin(0.192f * t) * std::cos(0.341f * t) * 256.0f,
                     std::cos(0.491f * t) * std::sin(0.243f * t) * 128.0f + 160.0f,
                     std::sin(0.192f * t) * std::cos(0.265f * t) * 256.0f},
             l, 1.0f, l);
}

void CMainFrame::MoveCamera(float step, const float* modelview) {
    const Vector3 right = RightOf(modelview);
    const Vector3 up = UpOf(modelview);
    const Vector3 back = BackOf(modelview);
    Vector3 direction{0.0f, 0.0f, 0.0f};
    if (m_keys[VK_LEFT]) direction = -right;
    if (m_keys[VK_RIGHT]) direction = direction + right;
    if (m_keys[VK_UP]) direction = direction - back;
    if (m_keys[VK_DOWN]) direction = direction + back;
    if (m_keys[VK_SHIFT]) direction = direction - up;
    if (m_keys[VK_CONTROL]) direction = direction + up;
    if (m_keys[VK_RETURN]) {
        m_cameraPos = kStartPosition;
        m_cameraPitch = kStartPitch;
        m_cameraYaw = kStartYaw;
        m_cameraRoll = 0.0f;
    }
    if (LengthSquared(direction) != 0.0f) {
        direction.Normalize();  // diagonal movement is no faster
        m_cameraPos = m_cameraPos + direction * step;
    }
}

void CMainFrame::RenderRefraction(const float* projection, bool cameraBelow, const Vector3& right,
                                  const Vector3& up) {
    m_renderer->BeginRenderToTexture(m_refractionTexture);
    m_passTimers.Begin(kSlotRefraction);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    SetViewTransform();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    DrawSurfaces(false, cameraBelow);  // the far side of the water, untinted
    glDisable(GL_CULL_FACE);
    if (cameraBelow) DrawCoronas(right, up);  // from below, the lights shine through the water
    m_passTimers.End(kSlotRefraction);
    m_renderer->EndRenderToTexture(m_refractionTexture);
    CheckGLErrors("refraction");
}

void CMainFrame::RenderReflection(const float* projection, bool cameraBelow, const Vector3& right,
                                  const Vector3& up) {
    m_renderer->BeginRenderToTexture(m_reflectionTexture);
    m_passTimers.Begin(kSlotReflection);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    SetViewTransform();
    glScalef(1, -1, 1);  // the world mirrored in the water plane
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);  // the mirror reverses the winding once more
    glEnable(GL_CULL_FACE);
    DrawSurfaces(false, m_cameraPos.y > 0.0f);  // the camera's own side, mirrored
    glDisable(GL_CULL_FACE);
    if (!cameraBelow) DrawCoronas(right, Vector3{up.x, -up.y, up.z});
    m_passTimers.End(kSlotReflection);
    m_renderer->EndRenderToTexture(m_reflectionTexture);
    CheckGLErrors("reflection");
}

void CMainFrame::RenderWaterPass(const float* projection) {
    // Unit 0's coordinate becomes the vertex's eye-space position, projected so that s/q and
    // t/q run from 0 to 1 across the window: the fragment's own screen position.
    static const float kPlaneS[4] = {1, 0, 0, 0};
    static const float kPlaneT[4] = {0, 1, 0, 0};
    static const float kPlaneR[4] = {0, 0, 1, 0};
    m_renderer->SelectTextureUnit(0);
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenf(GL_R, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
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

    DrawWater();

    m_renderer->SelectTextureUnit(0);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
}

void CMainFrame::DrawOverlay(float dt) {
    s_fpsHistory.Add(FrameRateSample(dt));
    const std::string text = s_fpsHistory.Text();

    glColor3f(1, 1, 1);
    m_renderer->texture[0] = m_fontTexture;
    m_renderer->SetBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_renderer->Apply();
    DrawOverlayText(text.c_str(), 0.02f, 0.02f, 0.03f, 0.03f);
    if (!m_showRenderTextures) return;

    // Previews in overlay space; the render textures' first row is their bottom, so t runs up.
    struct Preview {
        int texture;
        float left, top, right, bottom;
    };
    const Preview previews[3] = {{m_refractionTexture, 0.01f, 0.85f, 0.14f, 0.99f},
                                 {m_reflectionTexture, 0.16f, 0.85f, 0.29f, 0.99f},
                                 {m_waveTexture, 0.85f, 0.8f, 0.99f, 0.99f}};
    glColor3f(1, 1, 1);
    for (const Preview& p : previews) {
        m_renderer->texture[0] = p.texture;
        m_renderer->Apply();
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(p.left, p.top);
        glTexCoord2f(1, 1);
        glVertex2f(p.right, p.top);
        glTexCoord2f(1, 0);
        glVertex2f(p.right, p.bottom);
        glTexCoord2f(0, 0);
        glVertex2f(p.left, p.bottom);
        glEnd();
    }
}

BOOL CMainFrame::RenderFrame() {
    m_passTimers.SetEnabled(m_showPassTimes || m_timePasses);
    m_passTimers.BeginFrame();
    const FrameStep step = m_clock.Step(m_cpuFrequency);
    m_renderer->SetProceduralTime(m_waveTexture, step.sceneClock);
    AnimateLights(step.animationTime);

    // The drawable's real size decides the viewport (a full screen may be larger than asked).
    const FrameView view = CurrentView();
    glViewport(view.x, view.y, view.width, view.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(75.0, view.aspect, 0.01f, 2000.0);
    SetViewTransform();
    float modelview[16];
    float projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const Vector3 right = RightOf(modelview);
    const Vector3 up = UpOf(modelview);

    MoveCamera(step.cameraStep, modelview);
    const bool cameraBelow = m_cameraPos.y < 0.0f;

    // The two render textures take turns; the first frame makes both. They are drawn first
    // (in their own contexts, from the moved camera), so that the rasteriser works on them
    // while the main pass is prepared.
    ++s_frameCount;
    if (s_frameCount == 1 || s_frameCount % 2 == 1) RenderRefraction(projection, cameraBelow, right, up);
    if (s_frameCount == 1 || s_frameCount % 2 == 0) RenderReflection(projection, cameraBelow, right, up);

    // Main pass: the camera's side of the water, with the view set above.
    m_passTimers.Begin(kSlotMain);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawSurfaces(cameraBelow, m_cameraPos.y > 0.0f);
    glDisable(GL_CULL_FACE);
    m_passTimers.End(kSlotMain);
    CheckGLErrors("main");
    glFlush();  // the rasteriser starts on it while the water's textures are made ready

    m_passTimers.Begin(kSlotWater);
    RenderWaterPass(projection);
    m_passTimers.End(kSlotWater);
    CheckGLErrors("water");
    if (!cameraBelow) {
        m_passTimers.Begin(kSlotCoronas);
        DrawCoronas(right, up);
        m_passTimers.End(kSlotCoronas);
    }
    CheckGLErrors("light sprite");
    m_passTimers.Begin(kSlotOverlay);
    if (m_showFps) DrawOverlay(step.dt);
    if (m_showPassTimes) DrawPassTimes();
    m_passTimers.End(kSlotOverlay);
    CheckGLErrors("overlay");
    if (m_beforeSwap) m_beforeSwap();
    return SwapBuffers(m_hDC);
}
