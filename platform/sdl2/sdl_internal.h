// Internal to the SDL2 backend: the structures behind the opaque handles of win32.h and wgl.h,
// and what the backend's files need from each other. Application code never includes this: it
// pulls in SDL and GL.
//
// Object model:
//   WindowHandle      an SDL window; owns its one device context (GetDC always returns it).
//   PbufferHandle     an off-screen surface of our one pixel format; owns its device context.
//                     Its colour image and depth buffer are GL objects made by its context.
//   RenderingContext  an SDL GL context. A pbuffer's context is made current on the pbuffer's
//                     window with its own framebuffer object bound for its whole life.
// Every handle the caller passes in is looked up in the live set of its kind before it is
// dereferenced, so stale or foreign handles fail the call instead of crashing.
#pragma once

#include <SDL.h>
#include <GL/gl.h>

#include <string>
#include <vector>

#include "platform/wgl.h"

class CWnd;

struct DeviceContext {
    WindowHandle* window = nullptr;    // a window's DC: that window; null for a pbuffer's
    PbufferHandle* pbuffer = nullptr;  // a pbuffer's DC: that pbuffer
    int pixelFormat = 0;               // 0 until SetPixelFormat; a pbuffer's DC has its format
};

struct WindowHandle {
    SDL_Window* sdl = nullptr;
    CWnd* owner = nullptr;
    DeviceContext dc;
    RECT windowedRect{};  // where the layer last put the window (and where it goes back to on
                          // leaving full screen)
    // Followed through the X event stream (sdl_input.cpp): the X window, whether a window
    // manager has framed it, and its screen position as of the events being translated.
    unsigned long xwindow = 0;
    void* xdisplay = nullptr;  // its X display (a Display*), under X11
    bool reparented = false;
    POINT serverOrigin{};
    bool serverOriginKnown = false;
};

struct PbufferHandle {
    WindowHandle* window = nullptr;  // the window its context is made current on; null once gone
    int width = 0;
    int height = 0;
    int textureFormat = 0;  // WGL_TEXTURE_RGBA_ARB, WGL_TEXTURE_RGB_ARB or WGL_NO_TEXTURE_ARB
    int textureTarget = 0;  // WGL_TEXTURE_2D_ARB, WGL_TEXTURE_CUBE_MAP_ARB or WGL_NO_TEXTURE_ARB
    bool mipmap = false;    // WGL_MIPMAP_TEXTURE_ARB: bound textures get their mipmap levels
    int face = 0;           // WGL_CUBE_MAP_FACE_ARB: the face rendering goes to (cube maps)
    DeviceContext dc;
    bool dcTaken = false;  // between wglGetPbufferDCARB and wglReleasePbufferDCARB
    RenderingContext* context = nullptr;  // the one context made on its DC

    // Times its context was made current: anything drawn into it happens in between.
    unsigned drawings = 0;
    // A 2D pbuffer's context draws straight into the texture (of its share group) that the last
    // copying bind filled, from its next make-current on: binding that texture again then
    // needs no copy. 0: none.
    GLuint directTexture = 0;
    // The texture the last wglBindTexImageARB filled, so that binding it again before the
    // pbuffer is drawn into again costs neither a copy nor a rebuild of its mipmap levels.
    struct Copy {
        int shareGroup = 0;  // 0: none yet
        GLuint texture = 0;
        unsigned drawings = 0;
        bool mipmaps = false;  // its levels were built from that image
    } lastCopy;
    // Set as its context was last left when the next bind will build the mipmap levels of the
    // texture it draws into on the CPU (sdl_mipmap_levels.cpp): signalled once that drawing is
    // done. Null: none.
    GLsync drawn = nullptr;
    unsigned drawnDrawings = 0;  // the value of `drawings` when it was set
};

struct RenderingContext {
    SDL_GLContext gl = nullptr;
    WindowHandle* window = nullptr;    // where it was last made current (or created); null once gone
    PbufferHandle* pbuffer = nullptr;  // the pbuffer it draws into; null for a window's context
    bool forPbuffer = false;           // made on a pbuffer's DC (stays set if the pbuffer goes)
    int shareGroup = 0;                // contexts with the same group share textures and lists

    // A pbuffer context's surface, made on its first make-current and deleted with it.
    bool surfaceReady = false;
    GLuint framebuffer = 0;
    GLuint colourTexture = 0;  // GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP, RGBA8
    GLuint depthRenderbuffer = 0;
    int attachedFace = 0;  // the cube face the framebuffer is attached to
    // The texture holding the pbuffer's image: the one the framebuffer draws into (its own
    // colourTexture, or the pbuffer's directTexture once attached).
    GLuint imageTexture = 0;

    GLuint readFramebuffer = 0;  // this context's read framebuffer for wglBindTexImageARB

    // A window context's off-screen target (SetOffscreenTarget): drawn into instead of the window.
    GLuint targetFramebuffer = 0;
    GLuint targetColour = 0;  // RGBA8 renderbuffer
    GLuint targetDepth = 0;   // 24-bit depth + 8-bit stencil renderbuffer, as the window has
    int targetWidth = 0;
    int targetHeight = 0;
};

namespace sdl2 {

// The one pixel format: RGBA 8-8-8-8, 24-bit depth, no stencil, double-buffered windows,
// pbuffers up to kMaxPbufferSize on a side.
constexpr int kPixelFormat = 1;
constexpr int kColourBits = 32;
constexpr int kAlphaBits = 8;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 0;
constexpr int kMaxPbufferSize = 4096;

// Published attribute names used here beyond those wgl.h declares.
constexpr int WGL_STEREO_ARB = 0x2012;
constexpr int WGL_ACCUM_BITS_ARB = 0x201D;
constexpr int WGL_AUX_BUFFERS_ARB = 0x2024;

// --- sdl_video.cpp ---------------------------------------------------------------------------
// Starts SDL's video subsystem on first need (once): true when it runs on a real display, or
// on the offscreen driver when SDL_VIDEODRIVER asked for it.
bool StartVideo();
bool VideoRunning();
// Why StartVideo failed, e.g. "cannot open a display: DISPLAY is not set".
const std::string& VideoFailure();
WindowHandle* FindWindow(HWND window);
bool IsLiveWindowDC(const DeviceContext* dc);
// The window of an SDL window id, or the first window for id 0; null when none.
WindowHandle* WindowForId(Uint32 windowId);
// The window of an X window id (x11 driver), or null.
WindowHandle* WindowForXWindow(unsigned long xwindow);
// Where the window's client area is on the screen as far as the layer knows: the position it
// last set (in full screen, the display's origin). Screen = client + origin, both ways.
POINT ClientOrigin(const WindowHandle* window);

// --- sdl_display_modes.cpp -------------------------------------------------------------------
// Applies a display change asked for before the window existed.
void ApplyRememberedDisplayMode(WindowHandle* window);

// --- sdl_input.cpp ---------------------------------------------------------------------------
// Hides or shows SDL's cursor as the ShowCursor counter says (called when video starts).
void ApplyCursorState();

// --- sdl_pixel_format.cpp --------------------------------------------------------------------
DeviceContext* FindDC(HDC dc);

// --- sdl_wgl.cpp -----------------------------------------------------------------------------
RenderingContext* CurrentContext();
// A window or pbuffer is going away: contexts stop referring to it; a context current on the
// window is made not current.
void ForgetWindowInContexts(WindowHandle* window);
void ForgetDCInContexts(DeviceContext* dc);

// --- sdl_pbuffer.cpp -------------------------------------------------------------------------
PbufferHandle* FindPbuffer(HPBUFFERARB pbuffer);
bool IsLivePbufferDC(const DeviceContext* dc);
void ForgetWindowInPbuffers(WindowHandle* window);
// With the pbuffer's context current: make its framebuffer (colour texture, depth
// renderbuffer), bind it, set the viewport and scissor box to the whole pbuffer.
bool CreatePbufferSurface(RenderingContext* context);
// With the context current: attach its framebuffer to the pbuffer's chosen cube face.
void AttachPbufferFace(RenderingContext* context);
// With a 2D pbuffer's context just made current: draw into the pbuffer's directTexture when it
// has one. A direct texture deleted meanwhile gives its image back to the context's own
// texture, which is drawn into again.
void FollowDirectTexture(RenderingContext* context);
// With the context current: delete the GL objects the layer made in it.
void DeleteLayerObjects(RenderingContext* context);

// --- sdl_mipmap_levels.cpp ------------------------------------------------------------------
// True when each side of every mipmap level down to 1 x 1 is exactly half the one before (or 1).
bool HalvesExactly(int width, int height);
// The level after `image` (width x height, RGBA): each texel from its 2 x 2 block (a 2 x 1 or
// 1 x 2 block where a side is 1), rounding up the average of each row's pair, then of the two.
std::vector<GLubyte> NextMipmapLevel(const std::vector<GLubyte>& image, int width, int height);
// With a pbuffer's context current, before it is left: sets the pbuffer's `drawn` fence when
// the next bind will build mipmap levels from its image (its last bind did, into the texture
// it draws into) and the driver is llvmpipe, else clears it.
void MarkDrawingForMipmaps(RenderingContext* context);
// In the window's context, with the texture the pbuffer draws into bound to GL_TEXTURE_2D:
// once the pbuffer's drawing is done (its fence), reads level 0 and writes levels 1 and on (up
// to GL_TEXTURE_MAX_LEVEL) from it. False, with nothing done, when there is no fence for the
// latest drawing, the base level is not 0, a pixel buffer is bound, or a level is missing or
// not as generation made it.
bool UploadMipmapLevels(PbufferHandle* pbuffer);

// --- sdl_offscreen_target.cpp ----------------------------------------------------------------
// With the context current: delete its off-screen target and draw into the window again.
void DeleteOffscreenTarget(RenderingContext* context);

// --- sdl_gl_functions.cpp --------------------------------------------------------------------
// The GL >= 3.0 functions the layer itself calls, loaded once through SDL_GL_GetProcAddress
// with a context current. Null when the driver lacks framebuffer objects.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
    PFNGLGENERATEMIPMAPPROC GenerateMipmap;
    // GL_ARB_sync; FenceSync is null without it.
    PFNGLFENCESYNCPROC FenceSync;
    PFNGLCLIENTWAITSYNCPROC ClientWaitSync;
    PFNGLDELETESYNCPROC DeleteSync;
};
const FramebufferFunctions* Framebuffers();

// --- The WGL extension functions wglGetProcAddress hands out ---------------------------------
// (named apart from the wgl* names, which the extension layer uses for its own pointers)
const char* WglGetExtensionsString(HDC dc);   // wglGetExtensionsStringARB
const char* WglGetExtensionsStringExt();      // wglGetExtensionsStringEXT
BOOL WglSwapInterval(int interval);           // wglSwapIntervalEXT
int WglGetSwapInterval();                     // wglGetSwapIntervalEXT
BOOL WglGetPixelFormatAttribiv(HDC dc, int format, int layer, UINT count, const int* attributes,
                               int* values);  // wglGetPixelFormatAttribivARB
BOOL WglGetPixelFormatAttribfv(HDC dc, int format, int layer, UINT count, const int* attributes,
                               float* values);  // wglGetPixelFormatAttribfvARB
BOOL WglChoosePixelFormat(HDC dc, const int* intAttributes, const float* floatAttributes,
                          UINT maxFormats, int* formats, UINT* numFormats);  // wglChoosePixelFormatARB
HPBUFFERARB WglCreatePbuffer(HDC dc, int format, int width, int height,
                             const int* attributes);           // wglCreatePbufferARB
HDC WglGetPbufferDC(HPBUFFERARB pbuffer);                      // wglGetPbufferDCARB
int WglReleasePbufferDC(HPBUFFERARB pbuffer, HDC dc);          // wglReleasePbufferDCARB
BOOL WglDestroyPbuffer(HPBUFFERARB pbuffer);                   // wglDestroyPbufferARB
BOOL WglQueryPbuffer(HPBUFFERARB pbuffer, int attribute, int* value);  // wglQueryPbufferARB
BOOL WglBindTexImage(HPBUFFERARB pbuffer, int buffer);         // wglBindTexImageARB
BOOL WglReleaseTexImage(HPBUFFERARB pbuffer, int buffer);      // wglReleaseTexImageARB
BOOL WglSetPbufferAttrib(HPBUFFERARB pbuffer, const int* attributes);  // wglSetPbufferAttribARB

}  // namespace sdl2
