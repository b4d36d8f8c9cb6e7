// RenderTexture: a texture whose texels GL draws, on a pbuffer of the platform layer
// (WGL_ARB_pbuffer) that WGL_ARB_render_texture binds as a 2D or cube-map texture.
//
// Create makes the pbuffer (32-bit colour, 24-bit depth, no stencil, mipmapped texture binding),
// its DC and a context sharing textures and lists with the current (window's) one, plus the GL
// texture, with GL_GENERATE_MIPMAP_SGIS so that binding fills the levels the filter needs. It
// records the window's DC and context for RestoreCurrent.
//
// Use, through the Renderer: BeginRenderToTexture (MakeCurrent), draw, EndRenderToTexture
// (RestoreCurrent); later draws request the texture on a unit, and Apply's Bind attaches the
// pbuffer's image (wglBindTexImageARB), Unbind releases it. The texture must not be requested
// while its own pbuffer is being drawn into.
//
// When the pbuffer cannot be made (an entry point missing, no pixel format, the driver refusing
// the size) Create says so once on stderr and keeps a GL texture without an image: binding it
// attaches nothing, and between MakeCurrent and RestoreCurrent no context is current, so the
// pass draws nothing anywhere (rather than into the window). Every WGL entry point is called
// only when it was loaded.
#pragma once

#include "gl/texture.h"
#include "platform/wgl.h"

class RenderTexture : public Texture {
public:
    // Nothing in GL yet: filters GL_LINEAR_MIPMAP_LINEAR / GL_LINEAR, clamp to edge, GL_RGBA8.
    RenderTexture(int textureWidth, int textureHeight, bool cubeMap);

    // Makes the pbuffer, its DC and context, and the GL texture; true. A second Create of a
    // texture that exists changes nothing (it would otherwise lose the first pbuffer).
    bool Create() override;
    // Deletes the texture, then the context, the pbuffer's DC and the pbuffer, in that order;
    // true. Safe to repeat.
    bool Release() override;
    // Binds the texture and attaches the pbuffer's colour image; false when never created.
    bool Bind() override;
    // Releases the pbuffer's image; true.
    bool Unbind() override;

    // Makes the pbuffer's context current (none when the pbuffer could not be made); false, with
    // no switch, before Create.
    bool MakeCurrent();
    // Makes the DC and context current again that were current at Create; false before Create.
    bool RestoreCurrent();
    // Chooses the cube face drawn into (WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB to _NEGATIVE_Z_ARB);
    // false without a pbuffer or when the platform refuses.
    bool SetFace(int face);

    // True when Create made the pbuffer and its context.
    bool HasPbuffer() const { return pbufferContext != nullptr; }

    HDC savedDC = nullptr;            // current when Create ran (the window's)
    HGLRC savedContext = nullptr;     // current when Create ran (the window's)
    HPBUFFERARB pbuffer = nullptr;
    HDC pbufferDC = nullptr;
    HGLRC pbufferContext = nullptr;   // shares textures and lists with savedContext

private:
    // The pbuffer, its DC and context; null and a reason for stderr when any step fails (what
    // was made is freed again).
    const char* MakePbuffer();
    void MakeTexture();
};
