// RenderFrame: one frame, run whenever the message queue is idle. Steps the clock, moves the
// lights and the camera, refreshes one of the water's two render textures (both on the first
// frame), draws the room, the water, the light sprites and the overlay, and swaps.
// The drawing itself is the scene's (scene/); this file hands it the frame's fields.
#include <GL/gl.h>

#include "app/main_frame.h"
#include "gl/gl_error_check.h"
#include "gl/renderer.h"
#include "scene/passes.h"

int CMainFrame::s_frameCount = 0;
FrameRateHistory CMainFrame::s_fpsHistory;

scene::CameraPose CMainFrame::CurrentPose() const {
    return scene::CameraPose{m_cameraPos, m_cameraPitch, m_cameraYaw, m_cameraRoll};
}

void CMainFrame::MoveCamera(float step, const scene::CameraBasis& basis) {
    if (m_keys[VK_RETURN]) {
        m_cameraPos = scene::kCameraStart.position;
        m_cameraPitch = scene::kCameraStart.pitch;
        m_cameraYaw = scene::kCameraStart.yaw;
        m_cameraRoll = scene::kCameraStart.roll;
    }
    const scene::CameraKeys keys{m_keys[VK_LEFT],  m_keys[VK_RIGHT], m_keys[VK_UP],
                                 m_keys[VK_DOWN], m_keys[VK_SHIFT], m_keys[VK_CONTROL]};
    m_cameraPos = scene::StepCamera(m_cameraPos, keys, basis, step);
}

void CMainFrame::DrawSurfaces(bool underwater, bool upperGroup) {
    scene::DrawSurfaces(*m_renderer, m_quads, m_lights, m_lightVolume, m_whiteTexture, underwater, upperGroup);
}

void CMainFrame::DrawWater() {
    scene::DrawWater(*m_renderer, {m_waterShader, m_refractionTexture, m_reflectionTexture, m_waveTexture},
                     m_waterGrid, m_cameraPos);
}

void CMainFrame::DrawCoronas(const Vector3& right, const Vector3& up) {
    scene::DrawCoronas(*m_renderer, m_lights, m_coronaTexture, right, up);
}

void CMainFrame::RenderToTexture(int texture, PassTimerSlot slot, const scene::View& view,
                                 const scene::CameraBasis& basis) {
    m_renderer->BeginRenderToTexture(texture);
    m_passTimers.Begin(slot);
    scene::SetUpView(view);
    DrawSurfaces(view.underwater, view.upperGroup);
    scene::EndView();
    if (view.sprites) DrawCoronas(basis.right, scene::SpriteUp(view, basis.up));
    m_passTimers.End(slot);
    m_renderer->EndRenderToTexture(texture);
    CheckGLErrors(slot == kSlotRefraction ? "refraction" : "reflection");
}

void CMainFrame::RenderWaterPass(const float* projection) {
    scene::BeginWaterProjection(*m_renderer, projection);
    DrawWater();
    scene::EndWaterProjection(*m_renderer);
}

void CMainFrame::DrawOverlay(float dt) {
    s_fpsHistory.Add(FrameRateSample(dt));
    scene::DrawCounter(*m_renderer, m_fontTexture, s_fpsHistory.Text());
    if (m_showRenderTextures) {
        scene::DrawPreviews(*m_renderer, m_refractionTexture, m_reflectionTexture, m_waveTexture);
    }
}

void CMainFrame::DrawPassTimes() {
    // A frame drawn again from a shot shows the line the shot holds.
    const std::string text = m_passTimesText.empty() ? PassTimesText(m_passTimers.LastSecond()) : m_passTimesText;
    scene::DrawPassTimesLine(*m_renderer, m_fontTexture, text);
}

BOOL CMainFrame::RenderFrame() {
    m_passTimers.SetEnabled(m_showPassTimes || m_timePasses);
    m_passTimers.BeginFrame();
    const FrameStep step = m_clock.Step(m_cpuFrequency);
    m_renderer->SetProceduralTime(m_waveTexture, step.sceneClock);
    m_lights = scene::AnimateLights(step.animationTime);

    // The drawable's real size decides the viewport (a full screen may be larger than asked).
    const FrameView target = CurrentView();
    glViewport(target.x, target.y, target.width, target.height);
    // The window's view is set up with the camera as it was; the keys then move the camera, and
    // the render textures see it moved.
    scene::View window = scene::WindowView(target.aspect, CurrentPose());
    scene::LoadViewTransforms(window);
    float modelview[16];
    float projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const scene::CameraBasis basis = scene::BasisOf(modelview);
    MoveCamera(step.cameraStep, basis);
    const bool cameraBelow = m_cameraPos.y < 0.0f;

    // The two render textures take turns; the first frame makes both. They are drawn first (in
    // their own contexts, from the moved camera), so that the rasteriser works on them while the
    // main pass is prepared.
    ++s_frameCount;
    const scene::CameraPose moved = CurrentPose();
    if (s_frameCount == 1 || s_frameCount % 2 == 1) {
        RenderToTexture(m_refractionTexture, kSlotRefraction, scene::RefractionView(projection, moved), basis);
    }
    if (s_frameCount == 1 || s_frameCount % 2 == 0) {
        RenderToTexture(m_reflectionTexture, kSlotReflection, scene::ReflectionView(projection, moved), basis);
    }

    // Main pass: the camera's side of the water, with the view set above.
    m_passTimers.Begin(kSlotMain);
    scene::SetWindowGroup(window, m_cameraPos.y);
    scene::CullView(window);
    scene::ClearView(window);
    DrawSurfaces(window.underwater, window.upperGroup);
    scene::EndView();
    m_passTimers.End(kSlotMain);
    CheckGLErrors("main");
    glFlush();  // the rasteriser starts on it while the water's textures are made ready

    m_passTimers.Begin(kSlotWater);
    RenderWaterPass(projection);
    m_passTimers.End(kSlotWater);
    CheckGLErrors("water");
    if (!cameraBelow) {
        m_passTimers.Begin(kSlotCoronas);
        DrawCoronas(basis.right, basis.up);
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
