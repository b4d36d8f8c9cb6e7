// CMainFrame: the one top-level window. It owns the GL context, the Renderer and the scene's
// quads; its constructor switches the display mode and creates the window, OnCreate makes the
// context and checks the driver, the input handlers only set fields, and OnClose tears down in
// order. BuildScene and RenderFrame are short scripts over the scene module (scene/), given the
// frame's fields; RenderFrame is called once per idle step.
//
// Fields are public in the framework's style: the handlers, the scene scripts and tests read them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/frame_clock.h"
#include "gl/pass_timers.h"
#include "math/grow_array.h"
#include "math/vector3.h"
#include "platform/framework.h"
#include "platform/wgl.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/quad.h"
#include "scene/scene.h"
#include "scene/view.h"
#include "scene/water_grid.h"

class Renderer;

// The start-up check of the seven required driver features. True when all are present;
// otherwise `boxText` is the full text of the "Missing extensions" box.
bool CheckRequiredExtensions(std::string& boxText);

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // --- creation and teardown (main_frame.cpp)
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(CREATESTRUCT* cs);
    void OnClose();

    // --- input (input.cpp)
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnKillFocus(CWnd* newWindow);
    // Mouse motion by (dx, dy) pixels in relative mouse mode (WM_INPUT).
    void OnRelativeMouseMove(int dx, int dy);
    // Turns the camera by a mouse-look motion of (dx, dy) pixels, m_mouseSensitivity degrees
    // each; tells m_onLook.
    void TurnCamera(int dx, int dy);
    // Mouse look by relative motion from now on instead of warping the pointer back to the
    // centre (chosen by itself where the warp fails).
    void UseRelativeMouse();

    // --- the scene (frame_build.cpp, frame_render.cpp: scripts over scene/)
    void BuildScene();
    BOOL RenderFrame();
    // One group of quads lit per pixel by both lights, then coloured (underwater: no red).
    void DrawSurfaces(bool underwater, bool upperGroup);
    // The water grid with the water shader and a per-vertex Fresnel weight.
    void DrawWater();
    // A glowing sprite at each light, facing the camera (right, up: unit vectors in world space).
    void DrawCoronas(const Vector3& right, const Vector3& up);

    // Flips on every mouse-look message; the cursor is put back on every second one.
    static bool s_recentreToggle;
    // Frames rendered so far (counted before the render-texture passes).
    static int s_frameCount;
    // The last eight frame-rate samples, for the overlay.
    static FrameRateHistory s_fpsHistory;

    HDC m_hDC = nullptr;
    HGLRC m_hRC = nullptr;
    RECT m_windowRect{};
    int m_width = 1024;
    int m_height = 768;
    int m_bitsPerPixel = 32;
    int m_refreshRate = 85;
    bool m_fullScreen = true;
    bool m_mouseCaptured = true;
    bool m_windowDragged = false;
    int m_centerX = 512;
    int m_centerY = 384;
    bool m_keys[256] = {};
    bool m_dragging = false;
    float m_mouseSensitivity = 0.1f;
    bool m_invertMouse = true;
    POINT m_dragStart{};
    bool m_showFps = true;
    bool m_showRenderTextures = false;
    int m_waterShader = -1;
    Vector3 m_cameraPos{384.0f, 257.0f, -383.0f};
    float m_cameraPitch = 30.0f;
    float m_cameraYaw = -48.0f;
    float m_cameraRoll = 0.0f;
    std::int64_t m_cpuFrequency = 1;
    int m_coronaTexture = -1;
    scene::Lights m_lights = {};
    GrowArray<Quad> m_quads;
    WaterGrid m_waterGrid;  // the water's vertex arrays
    Renderer* m_renderer = nullptr;
    int m_lightVolume = -1;
    int m_whiteTexture = -1;  // 1 x 1, opaque white: unit 1 of the colour pass
    int m_refractionTexture = -1;
    int m_reflectionTexture = -1;
    int m_waveTexture = -1;
    int m_fontTexture = -1;
    int m_woodTexture = -1;
    int m_woodNormalMap = -1;
    int m_decorationTexture = -1;
    int m_decorationNormalMap = -1;
    int m_floorTexture = -1;
    int m_floorNormalMap = -1;
    int m_stoneTexture = -1;
    int m_pictureTexture = -1;
    int m_pictureNormalMap = -1;
    int m_stoneNormalMap = -1;

    // Where a frame goes: a viewport in the drawable and the projection's aspect ratio.
    struct FrameView {
        int x, y, width, height;
        double aspect;
    };
    // The off-screen target when one is set (m_targetWidth x m_targetHeight), else the window's
    // real drawable with the m_width x m_height picture as large as fits, centred (frame_view.cpp).
    FrameView CurrentView() const;
    // The size of the off-screen target a capture or a benchmark draws into; 0 for the window.
    int m_targetWidth = 0;
    int m_targetHeight = 0;

    // The projection's aspect ratio for the off-screen target; 0: its width over its height.
    double m_targetAspect = 0.0;
    // The frame's place in the off-screen target (a shot of a letterboxed screen drawn again at
    // the screen's size, so the viewport is the one the window had); width 0: the whole target.
    int m_targetViewX = 0;
    int m_targetViewY = 0;
    int m_targetViewWidth = 0;
    int m_targetViewHeight = 0;
    // Mouse look by relative motion (the pointer cannot be warped, or it was asked for).
    bool m_relativeMouse = false;
    // F12 was pressed: the next frame is written as a screenshot.
    bool m_shotRequested = false;
    // Called with every mouse-look motion that turns the camera (a recording listens); empty
    // otherwise.
    std::function<void(int dx, int dy)> m_onLook;

    FrameClock m_clock;  // the frame clock's state (one instance)
    // Per-pass driver times: shown as an overlay line (T, with GL_ARB_timer_query), and kept on
    // through a benchmark (m_timePasses) for its report.
    PassTimers m_passTimers;
    bool m_showPassTimes = false;
    bool m_timePasses = false;
    // The per-pass line as a shot recorded it, drawn instead of measured times; empty otherwise.
    std::string m_passTimesText;
    // Called by RenderFrame with the finished frame in the back buffer, just before the swap
    // (the capture mode reads the frame there); empty otherwise.
    std::function<void()> m_beforeSwap;

protected:
    const MessageMap* GetMessageMap() const override;

private:
    // The camera's pose from the camera fields.
    scene::CameraPose CurrentPose() const;
    // The held keys' step along the basis of this frame's view; Enter first puts the camera back
    // at the start view.
    void MoveCamera(float step, const scene::CameraBasis& basis);
    // One render texture redrawn from `view`, with the sprites along `basis` when it asks for them.
    // Timed in its pass timer slot.
    void RenderToTexture(int texture, PassTimerSlot slot, const scene::View& view,
                         const scene::CameraBasis& basis);
    void RenderWaterPass(const float* projection);
    void DrawOverlay(float dt);
    // The per-pass times of the last second, as a line under the counter.
    void DrawPassTimes();

    bool CreateGLContext();
    // A start-up failure: the message box, then the window closes and the process exits with
    // status 1.
    void FailStartup(const char* text, const char* caption);
    void LeaveFullScreen();
    // Puts the cursor at the centre as mouse look starts or its centre moves.
    void CentreCursor();
};
