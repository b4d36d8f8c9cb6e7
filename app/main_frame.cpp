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

// The message map's dispatchers: one template per handler shape, instantiated for each handler.
// Key messages carry the repeat count in the low word of lParam and the flags in the high word;
// mouse messages the client point (signed) in lParam.
CMainFrame& FrameOf(CWnd& window) { return static_cast<CMainFrame&>(window); }

template <int (CMainFrame::*Handler)(CREATESTRUCT*)>
LRESULT CreateMessage(CWnd& w, const MSG& m) {
    return (FrameOf(w).*Handler)(reinterpret_cast<CREATESTRUCT*>(m.lParam));
}

template <void (CMainFrame::*Handler)()>
LRESULT PlainMessage(CWnd& w, const MSG&) {
    (FrameOf(w).*Handler)();
    return 0;
}

template <void (CMainFrame::*Handler)(UINT, UINT, UINT)>
LRESULT KeyMessage(CWnd& w, const MSG& m) {
    (FrameOf(w).*Handler)(UINT(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
    return 0;
}

template <void (CMainFrame::*Handler)(UINT, POINT)>
LRESULT MouseMessage(CWnd& w, const MSG& m) {
    (FrameOf(w).*Handler)(UINT(m.wParam), PointOf(m.lParam));
    return 0;
}

// Relative mouse motion: the signed x and y steps in lParam.
template <void (CMainFrame::*Handler)(int, int)>
LRESULT RelativeMouseMessage(CWnd& w, const MSG& m) {
    (FrameOf(w).*Handler)(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam));
    return 0;
}

template <void (CMainFrame::*Handler)(CWnd*)>
LRESULT FocusMessage(CWnd& w, const MSG&) {
    (FrameOf(w).*Handler)(nullptr);
    return 0;
}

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
    static const MessageMapEntry entries[] = {
        {WM_CREATE, CreateMessage<&CMainFrame::OnCreate>},
        {WM_CLOSE, PlainMessage<&CMainFrame::OnClose>},
        {WM_KEYDOWN, KeyMessage<&CMainFrame::OnKeyDown>},
        {WM_KEYUP, KeyMessage<&CMainFrame::OnKeyUp>},
        {WM_SYSKEYDOWN, KeyMessage<&CMainFrame::OnSysKeyDown>},
        {WM_LBUTTONDOWN, MouseMessage<&CMainFrame::OnLButtonDown>},
        {WM_LBUTTONUP, MouseMessage<&CMainFrame::OnLButtonUp>},
        {WM_MOUSEMOVE, MouseMessage<&CMainFrame::OnMouseMove>},
        {WM_INPUT, RelativeMouseMessage<&CMainFrame::OnRelativeMouseMove>},
        {WM_KILLFOCUS, FocusMessage<&CMainFrame::OnKillFocus>},
    };
    static const MessageMap map = {CFrameWnd::GetThisMessageMap(), entries, std::size(entries)};
    return &map;
}
