/*
 * Fetches the WGL extension entry points, builds and releases a mipmapped pbuffer render texture,
 * and draws test quads with fixed-function GL. WglFunctions::Load needs a current context, since
 * wglGetProcAddress finds nothing without one. The table it fills is then passed to
 * PbufferTexture::Create and Release. Create records the current DC and context, which
 * RestoreCurrent later returns to. The drawing helpers overwrite the projection and modelview
 * matrices.
 */
#include "tests/platform/wgl_test_support.h"

#ifndef GL_GENERATE_MIPMAP_SGIS
#define GL_GENERATE_MIPMAP_SGIS 0x8191
#endif

namespace {

template <typename Function>
bool Fetch(Function* function, const char* name) {
    *function = reinterpret_cast<Function>(wglGetProcAddress(name));
    return *function != nullptr;
}

void LoadIdentities() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

// Attribute and value pairs, ended by the lone 0. The 0 after WGL_STENCIL_BITS_ARB is a value, so
// it does not end the list.
const int kAppPixelFormatAttributes[] = {
    WGL_SUPPORT_OPENGL_ARB, 1,
    WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB,
    WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
    WGL_COLOR_BITS_ARB, 32,
    WGL_DEPTH_BITS_ARB, 24,
    WGL_STENCIL_BITS_ARB, 0,
    WGL_DRAW_TO_PBUFFER_ARB, 1,
    WGL_BIND_TO_TEXTURE_RGBA_ARB, 1,
    0,
};

bool WglFunctions::Load() {
    // `&=` does not short-circuit, so one missing name makes the result false but the later
    // pointers are still fetched.
    bool ok = true;
    ok &= Fetch(&getExtensionsString, "wglGetExtensionsStringARB");
    ok &= Fetch(&swapInterval, "wglSwapIntervalEXT");
    ok &= Fetch(&getPixelFormatAttribiv, "wglGetPixelFormatAttribivARB");
    ok &= Fetch(&getPixelFormatAttribfv, "wglGetPixelFormatAttribfvARB");
    ok &= Fetch(&choosePixelFormat, "wglChoosePixelFormatARB");
    ok &= Fetch(&createPbuffer, "wglCreatePbufferARB");
    ok &= Fetch(&getPbufferDC, "wglGetPbufferDCARB");
    ok &= Fetch(&releasePbufferDC, "wglReleasePbufferDCARB");
    ok &= Fetch(&destroyPbuffer, "wglDestroyPbufferARB");
    ok &= Fetch(&queryPbuffer, "wglQueryPbufferARB");
    ok &= Fetch(&bindTexImage, "wglBindTexImageARB");
    ok &= Fetch(&releaseTexImage, "wglReleaseTexImageARB");
    ok &= Fetch(&setPbufferAttrib, "wglSetPbufferAttribARB");
    return ok;
}

bool PbufferTexture::Create(const WglFunctions& wgl, int width, int height, bool cubeMap,
                           bool autoMipmap) {
    target = cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    savedDC = wglGetCurrentDC();
    savedContext = wglGetCurrentContext();
    int format = 0;
    UINT count = 0;
    // The call can succeed and still match nothing, so count is tested too; with room for one
    // format it is 0 or 1.
    if (!wgl.choosePixelFormat(savedDC, kAppPixelFormatAttributes, nullptr, 1, &format, &count) ||
        count != 1) {
        return false;
    }
    const int attributes[] = {
        WGL_PBUFFER_LARGEST_ARB, 0,
        WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB,
        WGL_TEXTURE_TARGET_ARB, cubeMap ? WGL_TEXTURE_CUBE_MAP_ARB : WGL_TEXTURE_2D_ARB,
        WGL_MIPMAP_TEXTURE_ARB, 1,
        0,
    };
    pbuffer = wgl.createPbuffer(savedDC, format, width, height, attributes);
    if (!pbuffer) return false;
    dc = wgl.getPbufferDC(pbuffer);
    context = wglCreateContext(dc);
    // Sharing comes straight after creation, because wglShareLists needs the second context to
    // hold no objects of its own yet. The name generated below is then valid in both contexts.
    if (!context || !wglShareLists(wglGetCurrentContext(), context)) return false;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (cubeMap) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    if (autoMipmap) glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, 1);
    glBindTexture(target, 0);
    return true;
}

void PbufferTexture::Release(const WglFunctions& wgl) {
    // Each handle is tested, so this also cleans up after a Create that stopped part-way. The
    // texture goes from whichever context is current, which must share its names.
    if (name) glDeleteTextures(1, &name);
    name = 0;
    if (context) wglDeleteContext(context);
    if (pbuffer && dc) wgl.releasePbufferDC(pbuffer, dc);
    if (pbuffer) wgl.destroyPbuffer(pbuffer);
    context = nullptr;
    dc = nullptr;
    pbuffer = nullptr;
}

// With identity matrices the vertices are clip coordinates, so x = 0 is the middle: in a viewport
// 8 pixels wide, columns 0 to 3 are left and 4 to 7 right.
void DrawSplit(const GLubyte left[3], const GLubyte right[3]) {
    LoadIdentities();
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glColor3ubv(left);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(0, 1);
    glVertex2f(-1, 1);
    glColor3ubv(right);
    glVertex2f(0, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
}

void DrawTexturedQuad() {
    LoadIdentities();
    glEnable(GL_TEXTURE_2D);
    // GL_REPLACE keeps the current colour, such as the one DrawSplit leaves, from tinting the
    // texels.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
