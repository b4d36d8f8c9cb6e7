// GL contexts in the shape of WGL, on SDL's GL contexts: creation, make-current, deletion,
// sharing, proc addresses, extension strings, buffer swaps and the swap interval.
//
// Differences from SDL that the layer hides:
// - SDL_GL_CreateContext makes the new context current; WGL does not, so the previous one is
//   made current again.
// - A context made on a pbuffer's DC shares with the context current at that moment and is
//   made current on the pbuffer's window (under X11: on no drawable at all); on its first
//   make-current it gets its framebuffer object (sdl_pbuffer.cpp).
// - Deleting a context first deletes the GL objects the layer made in it, with it current.
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl2/sdl_internal.h"

#include <GL/glx.h>

namespace {

constexpr const char* kWglExtensions =
    "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_ARB_pixel_format WGL_ARB_pbuffer "
    "WGL_ARB_render_texture WGL_EXT_swap_control";

std::vector<std::unique_ptr<RenderingContext>> s_contexts;
HDC s_currentDC = nullptr;
RenderingContext* s_current = nullptr;
int s_lastShareGroup = 0;

RenderingContext* FindContext(HGLRC context) {
    if (!context) return nullptr;
    for (auto& c : s_contexts) {
        if (c.get() == context) return c.get();
    }
    return nullptr;
}

WindowHandle* SurfaceWindow(const DeviceContext* dc) {
    return dc->pbuffer ? dc->pbuffer->window : dc->window;
}

// Under X11 a pbuffer's context is made current straight through GLX and without a drawable
// (it draws only into its framebuffer object): SDL_GL_MakeCurrent first waits for the X server
// (XSync), and with the window as drawable the driver asks the server for the window's size
// again after every swap. SDL's own record of the current context is left as it was; while
// such a context is current, `s_glxDisplay` is set, and going back to the context SDL
// records is done through GLX too (SDL would take it for current already).
Display* s_glxDisplay = nullptr;

bool GlxMakeCurrent(Display* display, GLXDrawable drawable, RenderingContext* context) {
    return glXMakeCurrent(display, drawable, static_cast<GLXContext>(context->gl)) == True;
}

// Makes `context` current on `window` for SDL only (null: none), leaving the layer's record.
bool SdlMakeCurrent(WindowHandle* window, RenderingContext* context) {
    Display* const bypassed = s_glxDisplay;
    if (!context) {
        s_glxDisplay = nullptr;
        if (bypassed) glXMakeCurrent(bypassed, None, nullptr);
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0;
    }
    if (!window) return false;
    auto* display = static_cast<Display*>(window->xdisplay);
    if (context->forPbuffer && display && GlxMakeCurrent(display, None, context)) {
        s_glxDisplay = display;
        return true;
    }
    s_glxDisplay = nullptr;
    if (bypassed && SDL_GL_GetCurrentContext() == context->gl &&
        SDL_GL_GetCurrentWindow() == window->sdl) {
        return GlxMakeCurrent(bypassed, window->xwindow, context);
    }
    return SDL_GL_MakeCurrent(window->sdl, context->gl) == 0;
}

void RestoreCurrent() {
    if (!s_current || !SdlMakeCurrent(s_current->window, s_current)) {
        SdlMakeCurrent(nullptr, nullptr);
        s_current = nullptr;
        s_currentDC = nullptr;
    }
}

// Work done in the pbuffer's context must be submitted before another context reads it (the
// flush also makes its fence, if any, visible there).
void LeaveCurrent() {
    if (!s_current || !s_current->forPbuffer) return;
    sdl2::MarkDrawingForMipmaps(s_current);
    glFlush();
}

bool HasLayerObjects(const RenderingContext* c) {
    return c->surfaceReady || c->readFramebuffer != 0 || c->targetFramebuffer != 0;
}

// Prepares a pbuffer context that has just been made current.
bool PreparePbufferContext(RenderingContext* c) {
    if (!c->pbuffer) return true;
    ++c->pbuffer->drawings;
    if (!c->surfaceReady) return sdl2::CreatePbufferSurface(c);
    if (c->attachedFace != c->pbuffer->face) sdl2::AttachPbufferFace(c);
    sdl2::FollowDirectTexture(c);
    return true;
}

// The GL string followed by the WGL names, kept for the life of the process (callers keep the
// pointer), one copy per distinct GL string.
const char* DriverExtensionString() {
    static std::set<std::string> s_strings;
    const GLubyte* gl = glGetString(GL_EXTENSIONS);
    std::string text = gl ? reinterpret_cast<const char*>(gl) : "";
    if (!text.empty() && text.back() != ' ') text += ' ';
    text += kWglExtensions;
    return s_strings.insert(text).first->c_str();
}

struct WglEntry {
    const char* name;
    PROC proc;
};

template <typename Function>
PROC AsProc(Function* function) {
    return reinterpret_cast<PROC>(function);
}

const WglEntry kWglEntries[] = {
    {"wglGetExtensionsStringARB", AsProc(&sdl2::WglGetExtensionsString)},
    {"wglGetExtensionsStringEXT", AsProc(&sdl2::WglGetExtensionsStringExt)},
    {"wglSwapIntervalEXT", AsProc(&sdl2::WglSwapInterval)},
    {"wglGetSwapIntervalEXT", AsProc(&sdl2::WglGetSwapInterval)},
    {"wglGetPixelFormatAttribivARB", AsProc(&sdl2::WglGetPixelFormatAttribiv)},
    {"wglGetPixelFormatAttribfvARB", AsProc(&sdl2::WglGetPixelFormatAttribfv)},
    {"wglChoosePixelFormatARB", AsProc(&sdl2::WglChoosePixelFormat)},
    {"wglCreatePbufferARB", AsProc(&sdl2::WglCreatePbuffer)},
    {"wglGetPbufferDCARB", AsProc(&sdl2::WglGetPbufferDC)},
    {"wglReleasePbufferDCARB", AsProc(&sdl2::WglReleasePbufferDC)},
    {"wglDestroyPbufferARB", AsProc(&sdl2::WglDestroyPbuffer)},
    {"wglQueryPbufferARB", AsProc(&sdl2::WglQueryPbuffer)},
    {"wglBindTexImageARB", AsProc(&sdl2::WglBindTexImage)},
    {"wglReleaseTexImageARB", AsProc(&sdl2::WglReleaseTexImage)},
    {"wglSetPbufferAttribARB", AsProc(&sdl2::WglSetPbufferAttrib)},
};

}  // namespace

namespace sdl2 {

RenderingContext* CurrentContext() { return s_current; }

void ForgetWindowInContexts(WindowHandle* window) {
    if (s_current && s_current->window == window) {
        SdlMakeCurrent(nullptr, nullptr);
        s_current = nullptr;
        s_currentDC = nullptr;
    }
    for (auto& c : s_contexts) {
        if (c->window == window) c->window = nullptr;
    }
}

void ForgetDCInContexts(DeviceContext* dc) {
    if (s_currentDC == dc) s_currentDC = nullptr;
}

const char* WglGetExtensionsString(HDC /*dc*/) { return kWglExtensions; }

const char* WglGetExtensionsStringExt() { return kWglExtensions; }

BOOL WglSwapInterval(int interval) {
    // Refused on some servers (Xvfb): the caller goes on unthrottled.
    if (!s_current) return FALSE;
    return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE;
}

int WglGetSwapInterval() { return s_current ? SDL_GL_GetSwapInterval() : 0; }

}  // namespace sdl2

HGLRC wglCreateContext(HDC dc) {
    DeviceContext* d = sdl2::FindDC(dc);
    if (!d || d->pixelFormat != sdl2::kPixelFormat) return nullptr;
    WindowHandle* window = SurfaceWindow(d);
    if (!window) return nullptr;
    PbufferHandle* pbuffer = d->pbuffer;
    if (pbuffer && pbuffer->context) return nullptr;  // one context per pbuffer

    // A pbuffer's context shares with the current one, as wglShareLists will ask.
    const bool share = pbuffer && s_current;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share ? 1 : 0);
    SDL_GLContext gl = SDL_GL_CreateContext(window->sdl);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!gl) {
        std::fprintf(stderr, "cannot create a GL context: %s\n", SDL_GetError());
        RestoreCurrent();
        return nullptr;
    }
    auto context = std::make_unique<RenderingContext>();
    context->gl = gl;
    context->window = window;
    context->pbuffer = pbuffer;
    context->forPbuffer = pbuffer != nullptr;
    context->shareGroup = share ? s_current->shareGroup : ++s_lastShareGroup;
    if (pbuffer) pbuffer->context = context.get();
    HGLRC handle = context.get();
    s_contexts.push_back(std::move(context));
    // SDL made the new context current; WGL leaves the current one.
    RestoreCurrent();
    return handle;
}

BOOL wglDeleteContext(HGLRC context) {
    RenderingContext* c = FindContext(context);
    if (!c) return FALSE;
    const bool wasCurrent = c == s_current;
    if (HasLayerObjects(c) && c->window) {
        if (wasCurrent) {
            sdl2::DeleteLayerObjects(c);
        } else {
            if (SdlMakeCurrent(c->window, c)) sdl2::DeleteLayerObjects(c);
            RestoreCurrent();
        }
    }
    if (wasCurrent) {
        // As WGL does, deleting the current context leaves none current.
        LeaveCurrent();
        SdlMakeCurrent(nullptr, nullptr);
        s_current = nullptr;
        s_currentDC = nullptr;
    }
    if (c->pbuffer) c->pbuffer->context = nullptr;
    SDL_GL_DeleteContext(c->gl);
    for (auto it = s_contexts.begin(); it != s_contexts.end(); ++it) {
        if (it->get() == c) {
            s_contexts.erase(it);
            break;
        }
    }
    return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) {
        LeaveCurrent();
        SdlMakeCurrent(nullptr, nullptr);
        s_current = nullptr;
        s_currentDC = nullptr;
        return TRUE;
    }
    DeviceContext* d = sdl2::FindDC(dc);
    RenderingContext* c = FindContext(context);
    if (!d || !c || d->pixelFormat != sdl2::kPixelFormat) return FALSE;
    // A pbuffer's context draws only into its pbuffer; a window's only into windows.
    if (d->pbuffer != c->pbuffer || (c->forPbuffer && !c->pbuffer)) return FALSE;
    WindowHandle* window = SurfaceWindow(d);
    if (!window) return FALSE;

    RenderingContext* previous = s_current;
    HDC previousDC = s_currentDC;
    if (previous != c) LeaveCurrent();
    if (!SdlMakeCurrent(window, c)) {
        std::fprintf(stderr, "wglMakeCurrent: %s\n", SDL_GetError());
        RestoreCurrent();
        return FALSE;
    }
    s_current = c;
    s_currentDC = dc;
    c->window = window;
    if (!PreparePbufferContext(c)) {
        std::fprintf(stderr, "wglMakeCurrent: the pbuffer's framebuffer could not be made\n");
        s_current = previous;
        s_currentDC = previousDC;
        RestoreCurrent();
        return FALSE;
    }
    return TRUE;
}

HDC wglGetCurrentDC() { return s_current ? s_currentDC : nullptr; }

HGLRC wglGetCurrentContext() { return s_current; }

PROC wglGetProcAddress(const char* name) {
    if (!name) return nullptr;
    if (std::strncmp(name, "wgl", 3) == 0) {
        for (const WglEntry& entry : kWglEntries) {
            if (std::strcmp(entry.name, name) == 0) return entry.proc;
        }
        return nullptr;
    }
    if (!sdl2::VideoRunning()) return nullptr;
    void* address = SDL_GL_GetProcAddress(name);
    PROC proc = nullptr;
    std::memcpy(&proc, &address, sizeof proc);
    return proc;
}

BOOL wglShareLists(HGLRC first, HGLRC second) {
    RenderingContext* a = FindContext(first);
    RenderingContext* b = FindContext(second);
    return a && b && a->shareGroup == b->shareGroup ? TRUE : FALSE;
}

const char* GetDriverExtensionString() { return s_current ? DriverExtensionString() : nullptr; }

BOOL SwapBuffers(HDC dc) {
    DeviceContext* d = sdl2::FindDC(dc);
    if (!d) return FALSE;
    if (d->pbuffer) return TRUE;  // a pbuffer has a single image: nothing to swap
    if (!s_current || s_current->window != d->window) return FALSE;
    SDL_GL_SwapWindow(d->window->sdl);
    return TRUE;
}
