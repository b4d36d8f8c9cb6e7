// A real GL context for tests through the SDL2 backend (see offscreen_gl.h).
#include "tests/support/offscreen_gl.h"

#include <GL/gl.h>

#include <cstdlib>

#include "platform/backend.h"

// Builds a GL context on SDL's offscreen driver in dependent steps: window, DC, pixel format,
// context, then making it current. The first step that fails stores its name through Fail and ends
// construction with m_context still null, which is what Ok() tests. The destructor accepts such a
// half-built object and gives back only what was obtained.
PIXELFORMATDESCRIPTOR AppPixelFormatDescriptor() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    return pfd;
}

OffscreenGL::OffscreenGL(int width, int height) : m_width(width), m_height(height) {
    // The final 1 replaces a value already in the environment. This has to come before
    // CreateNativeWindow, which needs video running.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);

    CREATESTRUCT cs{};
    cs.cx = width;
    cs.cy = height;
    cs.style = WS_POPUP;
    cs.lpszName = "offscreen GL";
    m_owner.m_hWnd = platform::CreateNativeWindow(&m_owner, cs);
    if (!m_owner.m_hWnd) {
        Fail("CreateNativeWindow");
        return;
    }
    m_dc = GetDC(m_owner.m_hWnd);
    if (!m_dc) {
        Fail("GetDC");
        return;
    }
    const PIXELFORMATDESCRIPTOR pfd = AppPixelFormatDescriptor();
    const int format = ChoosePixelFormat(m_dc, &pfd);
    if (format == 0) {
        Fail("ChoosePixelFormat");
        return;
    }
    if (!SetPixelFormat(m_dc, format, &pfd)) {
        Fail("SetPixelFormat");
        return;
    }
    HGLRC context = wglCreateContext(m_dc);
    if (!context) {
        Fail("wglCreateContext");
        return;
    }
    if (!wglMakeCurrent(m_dc, context)) {
        // m_context is not assigned yet, so the destructor would not delete this context; it has
        // to go here.
        wglDeleteContext(context);
        Fail("wglMakeCurrent");
        return;
    }
    m_context = context;
}

OffscreenGL::~OffscreenGL() {
    wglMakeCurrent(nullptr, nullptr);
    // The DC belongs to the window, so it is released before the window is destroyed.
    if (m_context) wglDeleteContext(m_context);
    if (m_dc) ReleaseDC(m_owner.m_hWnd, m_dc);
    if (m_owner.m_hWnd) {
        platform::DestroyNativeWindow(m_owner.m_hWnd);
        m_owner.m_hWnd = nullptr;
    }
}

void OffscreenGL::Fail(const char* step) { m_error = std::string(step) + " failed"; }

bool OffscreenGL::MakeCurrent() const { return wglMakeCurrent(m_dc, m_context) != FALSE; }

OffscreenGL::Pixel OffscreenGL::ReadPixel(int x, int y) const {
    Pixel pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}
