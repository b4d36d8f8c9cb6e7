// CMainFrame: construction, creation (context, clock, extensions, start-up check, Renderer,
// scene), the message map and the orderly teardown on close.
#include "app/main_frame.h"

#include <iterator>
#include <string>

#include "app/display_mode.h"
#include "gl/extensions.h"
#include "gl/renderer.h"

bool CMainFrame::s_recentreToggle = false;

namespace {

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The water pass samples three textures at once (refraction, reflection, waves), each on its own
// unit; the lighting passes need two.
constexpr int kRequiredTextureUnits = 3;

struct RequiredRow {
    // The line under the supported heading, or null when the feature is missing.
    const char* (*supportedLine)();
    // The line under the missing heading.
    const char* missingLine;
};

const char* LineIf(bool present, const char* line) { return present ? line : nullptr; }

// The seven required features, in the order the box lists them. The water's fragment shader may
// come from either of two extensions; the ATI one is named when both are there.
const RequiredRow kRequiredRows[] = {
    {[] {
         return ext::has_GL_ATI_fragment_shader ? "GL_ATI_fragment_shader\n"
                                                : LineIf(ext::has_GL_ARB_fragment_program, "GL_ARB_fragment_program\n");
     },
     "GL_ATI_fragment_shader/GL_ARB_fragment_program\n"},
    {[] { return LineIf(ext::has_GL_ARB_texture_env_dot3, "GL_ARB_texture_env_dot3\n"); },
     "GL_ARB_texture_env_dot3\n"},
    {[] {
         return LineIf(ext::has_GL_ARB_texture_env_crossbar || ext::has_GL_NV_texture_env_combine4,
                       "GL_ARB_texture_env_crossbar/GL_NV_texture_env_combine4\n");
     },
     "GL_ARB_texture_env_crossbar/GL_NV_texture_env_combine4\n"},
    {[] { return LineIf(ext::has_GL_EXT_texture3D, "GL_EXT_texture3D\n"); }, "GL_EXT_texture3D\n"},
    {[] { return LineIf(ext::has_GL_EXT_texture_edge_clamp, "GL_EXT_texture_edge_clamp\n"); },
     "GL_EXT_texture_edge_clamp\n"},
    {[] { return LineIf(ext::has_GL_SGIS_generate_mipmap, "GL_SGIS_generate_mipmap\n"); },
     "GL_SGIS_generate_mipmap\n"},
    {[] { return LineIf(ext::has_WGL_ARB_render_texture, "WGL_ARB_render_texture\n"); },
     "WGL_ARB_render_texture\n"},
};

}  // namespace

bool CheckRequiredExtensions(std::string& boxText) {
    std::string supported;
    std::string missing;
    for (const RequiredRow& row : kRequiredRows) {
        const char* line = row.supportedLine();
        if (line != nullptr) {
            supported += line;
        } else {
            missing += row.missingLine;
        }
    }
    if (missing.empty()) return true;
    boxText = "The following required OpenGL extensions are supported:\n\n" + supported +
              "\nToo bad, these required OpenGL extension aren't supported by the graphic card and "
              "driver you're using:\n\n" +
              missing + "\nThis application will now exit.";
    return false;
}

CMainFrame::CMainFrame() {
    // The display mode is switched before the window exists.
    SetDisplayMode(m_width, m_height, m_bitsPerPixel, m_refreshRate);
    // Where the pointer cannot be warped, mouse look takes relative motion (from OnCreate on).
    if (!SetCursorPos(m_centerX, m_centerY)) m_relativeMouse = true;
    m_windowRect = RECT{0, 0, m_width, m_height};
    Create(nullptr, "OpenGL", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, m_windowRect);
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

bool CMainFrame::CreateGLContext() {
    m_hDC = GetDC(m_hWnd);

    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = static_cast<BYTE>(m_bitsPerPixel);
    descriptor.cDepthBits = m_bitsPerPixel == 32 ? 24 : 16;

    const int format = ChoosePixelFormat(m_hDC, &descriptor);
    if (!format || !SetPixelFormat(m_hDC, format, &descriptor)) return false;
    m_hRC = wglCreateContext(m_hDC);
    return m_hRC && wglMakeCurrent(m_hDC, m_hRC);
}

void CMainFrame::FailStartup(const char* text, const char* caption) {
    MessageBox(text, caption, MB_OK);
    m_renderer = nullptr;
    PostMessage(WM_CLOSE, 0, 0);
    // A failed start must not look like success to whoever started the program.
    PostQuitMessage(1);
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    SetFocus();

    const bool haveContext = CreateGLContext();
    ShowCursor(FALSE);
    if (m_relativeMouse) SetRelativeMouseMode(TRUE);
    if (!haveContext) {
        FailStartup("No OpenGL rendering context could be made for the window.\n\nThis application will now exit.",
                    "OpenGL error");
        return 0;
    }

    m_cpuFrequency = MeasureCpuFrequency();
    InitExtensions(m_hDC);

    std::string boxText;
    if (!CheckRequiredExtensions(boxText)) {
        FailStartup(boxText.c_str(), "Missing extensions");
        return 0;
    }

    const int units = Renderer::QueryTextureUnits();
    if (units < kRequiredTextureUnits) {
        const std::string text = "This application needs " + std::to_string(kRequiredTextureUnits) +
                                 " texture units; the graphic card and driver you're using offer " +
                                 std::to_string(units) + ".\n\nThis application will now exit.";
        FailStartup(text.c_str(), "Not enough texture units");
        return 0;
    }

    m_renderer = new Renderer;
    BuildScene();
    return 0;
}

void CMainFrame::OnClose() {
    if (m_renderer) {
        m_renderer->ReleaseAllTextures();
        delete m_renderer;
        m_renderer = nullptr;
    }
    wglMakeCurrent(nullptr, nullptr);
    if (m_hRC) wglDeleteContext(m_hRC);
    if (m_hDC) ReleaseDC(m_hWnd, m_hDC);
    m_hRC = nullptr;
    m_hDC = nullptr;
    if (m_fullScreen) ChangeDisplaySettings(nullptr, 0);
    ShowCursor(TRUE);
    DestroyWindow();  // the framework deletes this object now
}

const MessageMap* CMainFrame::GetMessageMap() const {
    // Key messages carry the repeat count in the low word of lParam and the flags in the high
    // word; mouse messages the client point (signed) in lParam.
    static const MessageMapEntry entries[] = {
        {WM_CREATE,
         [](CWnd& w, const MSG& m) -> LRESULT {
             return static_cast<CMainFrame&>(w).OnCreate(reinterpret_cast<CREATESTRUCT*>(m.lParam));
         }},
        {WM_CLOSE,
         [](CWnd& w, const MSG&) -> LRESULT {
             static_cast<CMainFrame&>(w).OnClose();
             return 0;
         }},
        {WM_KEYDOWN,
         [](CWnd& w, const MSG& m) -> LRESULT {
             static_cast<CMainFrame&>(w).OnKeyDown(UINT(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
             return 0;
         }},
        {WM_KEYUP,
         [](CWnd& w, const MSG& m) -> LRESULT {
             static_cast<CMainFrame&>(w).OnKeyUp(UINT(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
             return 0;
         }},
        {WM_SYSKEYDOWN,
         [](CWnd& w, const MSG& m) -> LRESULT {
             static_cast<CMainFrame&>(w).OnSysKeyDown(UINT(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
             return 0;
         }},
        {WM_LBUTTONDOWN,
         [](CWnd& w, const MSG& m) -> LRESULT {
             static_cast<CMainFrame&>(w).OnLButtonDown(UINT(m.wParam), PointOf(m.lParam));
             return 0;
         }},
        {WM_LBUTTONUP,
         [](CWnd& w, const MSG& m) -> LRESULT {
             static_cast<CMainFrame&>(w).OnLButtonUp(UINT(m.wParam), PointOf(m.lParam));
             return 0;
         }},
        {WM_MOUSEMOVE,
         [](CWnd& w, const MSG& m) -> LRESULT {
             static_cast<CMainFrame&>(w).OnMouseMove(UINT(m.wParam), PointOf(m.lParam));
             return 0;
         }},
        {WM_INPUT,
         [](CWnd& w, const MSG& m) -> LRESULT {
             static_cast<CMainFrame&>(w).OnRelativeMouseMove(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam));
             return 0;
         }},
        {WM_KILLFOCUS,
         [](CWnd& w, const MSG&) -> LRESULT {
             static_cast<CMainFrame&>(w).OnKillFocus(nullptr);
             return 0;
         }},
    };
    static const MessageMap map = {CFrameWnd::GetThisMessageMap(), entries, std::size(entries)};
    return &map;
}
