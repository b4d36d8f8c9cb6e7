// The GL >= 3.0 entry points the layer itself calls (framebuffer objects, mipmap generation, fences),
// loaded once through SDL_GL_GetProcAddress. The application's own extension pointers are
// loaded elsewhere, by the extension layer through wglGetProcAddress.
#include <cstring>

#include "platform/sdl2/sdl_internal.h"

namespace {

template <typename Function>
bool Load(Function* function, const char* name) {
    void* address = SDL_GL_GetProcAddress(name);
    // Conversion between object and function pointers is conditionally supported; POSIX
    // guarantees it for dlsym-style lookups.
    std::memcpy(function, &address, sizeof address);
    return address != nullptr;
}

bool LoadAll(sdl2::FramebufferFunctions* f) {
    // Under GLX any name gives an address: support is decided from the extension string.
    if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) return false;
    bool ok = true;
    ok &= Load(&f->GenFramebuffers, "glGenFramebuffers");
    ok &= Load(&f->DeleteFramebuffers, "glDeleteFramebuffers");
    ok &= Load(&f->BindFramebuffer, "glBindFramebuffer");
    ok &= Load(&f->FramebufferTexture2D, "glFramebufferTexture2D");
    ok &= Load(&f->FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok &= Load(&f->CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok &= Load(&f->GenRenderbuffers, "glGenRenderbuffers");
    ok &= Load(&f->DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= Load(&f->BindRenderbuffer, "glBindRenderbuffer");
    ok &= Load(&f->RenderbufferStorage, "glRenderbufferStorage");
    ok &= Load(&f->GenerateMipmap, "glGenerateMipmap");
    // Fences are optional: without them the layer leaves mipmap levels to the driver.
    if (SDL_GL_ExtensionSupported("GL_ARB_sync") &&
        !(Load(&f->FenceSync, "glFenceSync") && Load(&f->ClientWaitSync, "glClientWaitSync") &&
          Load(&f->DeleteSync, "glDeleteSync"))) {
        f->FenceSync = nullptr;
    }
    return ok;
}

}  // namespace

namespace sdl2 {

const FramebufferFunctions* Framebuffers() {
    static FramebufferFunctions s_functions{};
    static enum { NotLoaded, Loaded, Missing } s_state = NotLoaded;
    if (s_state == NotLoaded) {
        if (!CurrentContext()) return nullptr;  // needs a context to read the extension string
        s_state = LoadAll(&s_functions) ? Loaded : Missing;
    }
    return s_state == Loaded ? &s_functions : nullptr;
}

}  // namespace sdl2
