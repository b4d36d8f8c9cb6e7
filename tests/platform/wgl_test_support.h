// What the platform tests share: the layer's WGL extension functions fetched the way the
// extension layer fetches them (wglGetProcAddress), a render texture made and released in the
// application's order, and a few immediate-mode drawing helpers.
#pragma once

#include <GL/gl.h>

#include "platform/wgl.h"

struct WglFunctions {
    PFNWGLGETEXTENSIONSSTRINGARBPROC getExtensionsString = nullptr;
    PFNWGLSWAPINTERVALEXTPROC swapInterval = nullptr;
    PFNWGLGETPIXELFORMATATTRIBIVARBPROC getPixelFormatAttribiv = nullptr;
    PFNWGLGETPIXELFORMATATTRIBFVARBPROC getPixelFormatAttribfv = nullptr;
    PFNWGLCHOOSEPIXELFORMATARBPROC choosePixelFormat = nullptr;
    PFNWGLCREATEPBUFFERARBPROC createPbuffer = nullptr;
    PFNWGLGETPBUFFERDCARBPROC getPbufferDC = nullptr;
    PFNWGLRELEASEPBUFFERDCARBPROC releasePbufferDC = nullptr;
    PFNWGLDESTROYPBUFFERARBPROC destroyPbuffer = nullptr;
    PFNWGLQUERYPBUFFERARBPROC queryPbuffer = nullptr;
    PFNWGLBINDTEXIMAGEARBPROC bindTexImage = nullptr;
    PFNWGLRELEASETEXIMAGEARBPROC releaseTexImage = nullptr;
    PFNWGLSETPBUFFERATTRIBARBPROC setPbufferAttrib = nullptr;

    // True when every pointer was found.
    bool Load();
};

// The application's integer attribute list for its pbuffer format.
extern const int kAppPixelFormatAttributes[];

// A pbuffer bound as a texture, as the application makes one: a pbuffer of the chosen format, its DC and
// context (sharing with the current one), and a texture name made in the current context with
// GL_LINEAR_MIPMAP_LINEAR and, when `autoMipmap`, GL_GENERATE_MIPMAP_SGIS = 1.
struct PbufferTexture {
    HDC savedDC = nullptr;
    HGLRC savedContext = nullptr;
    HPBUFFERARB pbuffer = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    GLuint name = 0;
    GLenum target = GL_TEXTURE_2D;

    bool Create(const WglFunctions& wgl, int width, int height, bool cubeMap, bool autoMipmap = true);
    // The application's order: the texture, the context, the DC, the pbuffer.
    void Release(const WglFunctions& wgl);
    bool MakeCurrent() const { return wglMakeCurrent(dc, context) != FALSE; }
    bool RestoreCurrent() const { return wglMakeCurrent(savedDC, savedContext) != FALSE; }
};

// Fills the current viewport: the left half with `left`, the right half with `right`.
void DrawSplit(const GLubyte left[3], const GLubyte right[3]);
// Fills the current viewport with the texture bound to GL_TEXTURE_2D, texture coordinates 0..1.
void DrawTexturedQuad();
