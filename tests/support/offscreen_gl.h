// A real GL context for tests, without any X server: a hidden window of the SDL2 backend on
// SDL's offscreen driver, with the window's DC, pixel format and context made the way the
// application makes them, and the context current.
//
//   OffscreenGL gl(64, 64);
//   ASSERT_TRUE(gl.Ok()) << gl.Error();
//   ... draw with GL ...
//   EXPECT_EQ(gl.ReadPixel(10, 10), (OffscreenGL::Pixel{255, 0, 0, 255}));
//
// The constructor sets SDL_VIDEODRIVER=offscreen before the layer starts video (so it must run
// before anything else in the process starts it on another driver). The context is
// single-buffered: draw, then read the default read buffer. The destructor makes no context
// current and tears everything down in the application's order.
#pragma once

#include <array>
#include <string>

#include "platform/framework.h"
#include "platform/wgl.h"

// The pixel format the application asks for: RGBA, 32-bit colour, 24-bit depth, double-buffered.
PIXELFORMATDESCRIPTOR AppPixelFormatDescriptor();

class OffscreenGL {
public:
    using Pixel = std::array<unsigned char, 4>;  // R, G, B, A

    explicit OffscreenGL(int width = 64, int height = 64);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    // False when any step failed; Error() then names it.
    bool Ok() const { return m_context != nullptr; }
    const std::string& Error() const { return m_error; }

    HWND Window() const { return m_owner.m_hWnd; }
    HDC DC() const { return m_dc; }
    HGLRC Context() const { return m_context; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Makes the window's context current again (after drawing into a pbuffer, say).
    bool MakeCurrent() const;
    // One pixel of the current read buffer, (0, 0) at the bottom left.
    Pixel ReadPixel(int x, int y) const;

private:
    void Fail(const char* step);

    CWnd m_owner;
    HDC m_dc = nullptr;
    HGLRC m_context = nullptr;
    int m_width;
    int m_height;
    std::string m_error;
};
