// The window's off-screen target: a framebuffer object in the window's context with a colour
// and a depth renderbuffer. Bound for the draw and the read side, it stays bound across the
// pbuffer passes (each context has its own binding) until it is replaced or deleted.
#include <cstring>

#include "platform/sdl2/sdl_internal.h"

namespace sdl2 {

void DeleteOffscreenTarget(RenderingContext* c) {
    const FramebufferFunctions* fb = Framebuffers();
    if (!c || !fb || !c->targetFramebuffer) return;
    fb->BindFramebuffer(GL_FRAMEBUFFER, 0);
    fb->DeleteFramebuffers(1, &c->targetFramebuffer);
    fb->DeleteRenderbuffers(1, &c->targetColour);
    fb->DeleteRenderbuffers(1, &c->targetDepth);
    c->targetFramebuffer = 0;
    c->targetColour = 0;
    c->targetDepth = 0;
    c->targetWidth = 0;
    c->targetHeight = 0;
}

}  // namespace sdl2

namespace {

GLuint MakeRenderbuffer(const sdl2::FramebufferFunctions& fb, GLenum format, int width, int height) {
    GLuint renderbuffer = 0;
    fb.GenRenderbuffers(1, &renderbuffer);
    fb.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    fb.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    fb.BindRenderbuffer(GL_RENDERBUFFER, 0);
    return renderbuffer;
}

// The window's own framebuffer keeps its top row first, and the rasteriser's rounding follows
// the storage: multi-pass surfaces that meet at equal depths then meet on the same pixels. An
// image stored the same way draws exactly the window's pixels, so a capture at the window's
// size is the picture the window shows. Where the driver cannot store it so, the picture may
// differ from the window's in such pixels only.
void StoreTopRowFirst() {
    constexpr GLenum kFlipY = 0x8BBB;  // GL_FRAMEBUFFER_FLIP_Y_MESA
    if (!SDL_GL_ExtensionSupported("GL_MESA_framebuffer_flip_y")) return;
    using SetParameter = void (*)(GLenum target, GLenum name, GLint value);
    void* address = SDL_GL_GetProcAddress("glFramebufferParameteri");
    SetParameter set = nullptr;
    std::memcpy(&set, &address, sizeof set);
    if (set) set(GL_FRAMEBUFFER, kFlipY, GL_TRUE);
}

}  // namespace

BOOL SetOffscreenTarget(HDC dc, int width, int height) {
    RenderingContext* c = sdl2::CurrentContext();
    DeviceContext* d = sdl2::FindDC(dc);
    // Only the window's own context, current on that window's DC.
    if (!c || !d || !d->window || c->pbuffer || c->forPbuffer || wglGetCurrentDC() != dc) return FALSE;
    if (width == 0 && height == 0) {
        sdl2::DeleteOffscreenTarget(c);
        return TRUE;
    }
    if (width < 1 || height < 1 || width > sdl2::kMaxPbufferSize || height > sdl2::kMaxPbufferSize) {
        return FALSE;
    }
    const sdl2::FramebufferFunctions* fb = sdl2::Framebuffers();
    if (!fb) return FALSE;
    sdl2::DeleteOffscreenTarget(c);
    c->targetColour = MakeRenderbuffer(*fb, GL_RGBA8, width, height);
    // Depth as the window has it (24 bits beside 8 of stencil): the same depth values, so that
    // passes which meet at equal depths meet as they do in the window.
    c->targetDepth = MakeRenderbuffer(*fb, GL_DEPTH24_STENCIL8, width, height);
    fb->GenFramebuffers(1, &c->targetFramebuffer);
    fb->BindFramebuffer(GL_FRAMEBUFFER, c->targetFramebuffer);
    fb->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->targetColour);
    fb->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c->targetDepth);
    StoreTopRowFirst();
    c->targetWidth = width;
    c->targetHeight = height;
    if (fb->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        sdl2::DeleteOffscreenTarget(c);
        return FALSE;
    }
    glViewport(0, 0, width, height);
    return TRUE;
}
