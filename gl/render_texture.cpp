// RenderTexture: pbuffer, contexts and the texture the pbuffer's image is bound to.
#include "gl/render_texture.h"

#include <cstdio>

#include "gl/extensions.h"

// Couples a GL texture with a WGL pbuffer that has its own context, so that what is drawn in one
// can be sampled in the other. Create records the caller's DC and context, tries MakePbuffer with
// them and makes the texture whatever the outcome, so a null pbuffer is an ordinary state that
// Bind, Unbind, SetFace and Release test for. MakeCurrent and RestoreCurrent bracket the drawing;
// Bind and Unbind bracket the sampling. Construction only stores parameters.
RenderTexture::RenderTexture(int textureWidth, int textureHeight, bool cubeMap)
    : Texture(cubeMap ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D) {
    // Clamped before the cast: -4 would otherwise become 4294967292 and pass the zero test in
    // MakePbuffer.
    width = textureWidth > 0 ? static_cast<std::uint32_t>(textureWidth) : 0;
    height = textureHeight > 0 ? static_cast<std::uint32_t>(textureHeight) : 0;
    wrapS = wrapT = wrapR = GL_CLAMP_TO_EDGE;
    internalFormat = GL_RGBA8;
    components = 4;
}

// Needs savedDC, which Create sets first. The returned reason is a string literal, so nobody frees
// it.
const char* RenderTexture::MakePbuffer() {
    if (ext::wglChoosePixelFormatARB == nullptr) return "no wglChoosePixelFormatARB";
    // The release and destroy functions are required up front because the failure path below calls
    // them unconditionally.
    if (ext::wglCreatePbufferARB == nullptr || ext::wglGetPbufferDCARB == nullptr ||
        ext::wglReleasePbufferDCARB == nullptr || ext::wglDestroyPbufferARB == nullptr) {
        return "the pbuffer entry points are missing";
    }
    if (width == 0 || height == 0) return "its size is not positive";

    const int formatAttributes[] = {
        WGL_SUPPORT_OPENGL_ARB, 1,
        WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB,
        WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
        WGL_COLOR_BITS_ARB, 32,
        WGL_DEPTH_BITS_ARB, 24,
        WGL_STENCIL_BITS_ARB, 0,
        WGL_DRAW_TO_PBUFFER_ARB, 1,
        WGL_BIND_TO_TEXTURE_RGBA_ARB, 1,
        0};
    int format = 0;
    UINT formatCount = 0;
    // The call can succeed and still match nothing, hence the test of the count as well.
    if (!ext::wglChoosePixelFormatARB(savedDC, formatAttributes, nullptr, 1, &format,
                                      &formatCount) ||
        formatCount == 0) {
        return "no pixel format for it";
    }

    const int pbufferAttributes[] = {
        WGL_PBUFFER_LARGEST_ARB, 0,  // the exact size or nothing
        WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB,
        WGL_TEXTURE_TARGET_ARB,
        target == GL_TEXTURE_CUBE_MAP_ARB ? WGL_TEXTURE_CUBE_MAP_ARB : WGL_TEXTURE_2D_ARB,
        WGL_MIPMAP_TEXTURE_ARB, 1,
        0};
    pbuffer = ext::wglCreatePbufferARB(savedDC, format, static_cast<int>(width),
                                       static_cast<int>(height), pbufferAttributes);
    if (pbuffer == nullptr) return "the driver refused it";
    pbufferDC = ext::wglGetPbufferDCARB(pbuffer);
    // Without a DC the context stays null, so the single test below covers both failures.
    if (pbufferDC != nullptr) pbufferContext = wglCreateContext(pbufferDC);
    if (pbufferContext == nullptr) {
        // The DC belongs to the pbuffer and goes back before the pbuffer is destroyed.
        if (pbufferDC != nullptr) ext::wglReleasePbufferDCARB(pbuffer, pbufferDC);
        ext::wglDestroyPbufferARB(pbuffer);
        pbuffer = nullptr;
        pbufferDC = nullptr;
        return "no context could be made for it";
    }
    // Every texture and list of the Renderer must be usable while drawing into the pbuffer.
    wglShareLists(wglGetCurrentContext(), pbufferContext);
    return nullptr;
}

void RenderTexture::MakeTexture() {
    glGenTextures(1, &name);  // always a new name
    BindAndSetParameters(target, target == GL_TEXTURE_CUBE_MAP_ARB);
    // Acts on the texture bound to the target, so it has to follow the bind.
    glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, 1);
}

// The result is true even without a pbuffer; HasPbuffer tells the two cases apart.
bool RenderTexture::Create() {
    if (name != TEXTURE_NO_NAME) return true;
    savedDC = wglGetCurrentDC();
    savedContext = wglGetCurrentContext();
    if (const char* reason = MakePbuffer()) {
        std::fprintf(stderr,
                     "waterroom: a %ux%u render texture has no pbuffer (%s); it stays empty\n",
                     width, height, reason);
    }
    MakeTexture();
    return true;
}

bool RenderTexture::Release() {
    Texture::Release();
    if (pbufferContext != nullptr) wglDeleteContext(pbufferContext);
    if (pbuffer != nullptr) {
        if (pbufferDC != nullptr && ext::wglReleasePbufferDCARB != nullptr) {
            ext::wglReleasePbufferDCARB(pbuffer, pbufferDC);
        }
        if (ext::wglDestroyPbufferARB != nullptr) ext::wglDestroyPbufferARB(pbuffer);
    }
    // Cleared handles make a repeated Release skip the deletions above.
    pbufferContext = nullptr;
    pbufferDC = nullptr;
    pbuffer = nullptr;
    return true;
}

bool RenderTexture::Bind() {
    if (name == TEXTURE_NO_NAME) return false;
    glBindTexture(target, name);
    // The image attaches to whichever texture is bound to the target, so glBindTexture comes
    // first.
    if (pbuffer != nullptr && ext::wglBindTexImageARB != nullptr) {
        ext::wglBindTexImageARB(pbuffer, WGL_FRONT_LEFT_ARB);
    }
    return true;
}

// WGL requires the image to be released before the pbuffer is drawn into again.
bool RenderTexture::Unbind() {
    if (pbuffer != nullptr && ext::wglReleaseTexImageARB != nullptr) {
        ext::wglReleaseTexImageARB(pbuffer, WGL_FRONT_LEFT_ARB);
    }
    return true;
}

// A non-null savedContext serves as the sign that Create has run. True means the switch was
// requested; the result of wglMakeCurrent is not passed on.
bool RenderTexture::MakeCurrent() {
    if (savedContext == nullptr) return false;
    wglMakeCurrent(pbufferDC, pbufferContext);
    return true;
}

bool RenderTexture::RestoreCurrent() {
    if (savedContext == nullptr) return false;
    wglMakeCurrent(savedDC, savedContext);
    return true;
}

bool RenderTexture::SetFace(int face) {
    if (pbuffer == nullptr || ext::wglSetPbufferAttribARB == nullptr) return false;
    const int attributes[] = {WGL_CUBE_MAP_FACE_ARB, face, 0};
    return ext::wglSetPbufferAttribARB(pbuffer, attributes) != FALSE;
}
