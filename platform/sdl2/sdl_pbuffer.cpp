// Pbuffers and render textures on framebuffer objects.
//
// A pbuffer is drawn through its own context (sdl_wgl.cpp), which keeps a framebuffer object
// bound for its whole life: an RGBA8 colour texture (a cube map for cube-map pbuffers, attached
// at the face chosen with WGL_CUBE_MAP_FACE_ARB) and a 24-bit depth renderbuffer.
//
// wglBindTexImageARB, in a context sharing with the pbuffer's, for the texture bound on the
// active unit:
// - nothing, when that texture already holds the image: the last bind filled it and the
//   pbuffer's context has not been current since;
// - only its mipmap levels rebuilt, when a 2D pbuffer drew straight into it: after the first
//   copy into a texture, the pbuffer's context attaches that texture to its framebuffer at its
//   next make-current (the share group makes it the same object), so binds cost no copy; the
//   levels are filtered on the CPU from that image once the drawing's fence is signalled
//   (sdl_mipmap_levels.cpp), else made by glGenerateMipmap;
// - otherwise a copy of the image through a read framebuffer of that context
//   (glCopyTexImage2D defines level 0 and fires GL_GENERATE_MIPMAP_SGIS when set), then the
//   mipmap levels if the pbuffer was made with WGL_MIPMAP_TEXTURE_ARB, the texture's filter
//   needs them and nothing else makes them. glCopyImageSubData is avoided: it fails on
//   mipmap-incomplete textures and fires no automatic mipmap generation. The copy is affected
//   by glPixelTransfer scale and bias, which callers leave at their defaults.
// A texture drawn into that is deleted gives its image back to the context's own texture at the
// next make-current; one given a new level 0 of another size takes the image with it (the next
// bind into it fails).
//
// Limits: one context per pbuffer; mipmap level 0 only is rendered; the contents are never
// lost (WGL_PBUFFER_LOST_ARB stays 0). A texture changed through GL between two binds of a
// pbuffer not drawn into in between keeps that change (WGL leaves a released texture's contents
// undefined; the renderer never writes to it).
#include <memory>
#include <vector>

#include "platform/sdl2/sdl_internal.h"

namespace {

std::vector<std::unique_ptr<PbufferHandle>> s_pbuffers;

bool IsCubeMap(const PbufferHandle* pbuffer) {
    return pbuffer->textureTarget == WGL_TEXTURE_CUBE_MAP_ARB;
}

GLenum FaceTarget(int wglFace) {
    return static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X +
                               (wglFace - WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB));
}

bool IsFace(int value) {
    return value >= WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB &&
           value <= WGL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB;
}

bool NeedsMipmaps(GLint minFilter) { return minFilter != GL_NEAREST && minFilter != GL_LINEAR; }

struct PbufferRequest {
    bool largest = false;
    int textureFormat = WGL_NO_TEXTURE_ARB;
    int textureTarget = WGL_NO_TEXTURE_ARB;
    bool mipmap = false;
};

// Parses wglCreatePbufferARB's attribute list; false for an unknown name or value.
bool ParseRequest(const int* list, PbufferRequest* request) {
    for (; list && list[0] != 0; list += 2) {
        const int value = list[1];
        switch (list[0]) {
        case WGL_PBUFFER_LARGEST_ARB: request->largest = value != 0; break;
        case WGL_TEXTURE_FORMAT_ARB:
            if (value != WGL_TEXTURE_RGBA_ARB && value != WGL_TEXTURE_RGB_ARB &&
                value != WGL_NO_TEXTURE_ARB) {
                return false;
            }
            request->textureFormat = value;
            break;
        case WGL_TEXTURE_TARGET_ARB:
            if (value != WGL_TEXTURE_2D_ARB && value != WGL_TEXTURE_CUBE_MAP_ARB &&
                value != WGL_NO_TEXTURE_ARB) {
                return false;
            }
            request->textureTarget = value;
            break;
        case WGL_MIPMAP_TEXTURE_ARB: request->mipmap = value != 0; break;
        default: return false;
        }
    }
    // Binding needs both a format and a target, or neither.
    return (request->textureFormat == WGL_NO_TEXTURE_ARB) ==
           (request->textureTarget == WGL_NO_TEXTURE_ARB);
}

void CreateColourTexture(RenderingContext* c) {
    const PbufferHandle* pb = c->pbuffer;
    const GLenum target = IsCubeMap(pb) ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glGenTextures(1, &c->colourTexture);
    glBindTexture(target, c->colourTexture);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (IsCubeMap(pb)) {
        for (int i = 0; i < 6; ++i) {
            glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8,
                         pb->width, pb->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pb->width, pb->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    // The context is fresh: leave its bindings at their defaults.
    glBindTexture(target, 0);
}

void AttachColour(const sdl2::FramebufferFunctions& fb, RenderingContext* c) {
    const PbufferHandle* pb = c->pbuffer;
    const GLenum target = IsCubeMap(pb) ? FaceTarget(pb->face) : GL_TEXTURE_2D;
    fb.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, c->colourTexture, 0);
    c->attachedFace = pb->face;
    c->imageTexture = c->colourTexture;
}

// Copies the pbuffer's image into the texture bound to `target` on the active unit.
bool CopyImage(const sdl2::FramebufferFunctions& fb, const PbufferHandle* pb,
               const RenderingContext* owner, GLenum target) {
    const GLenum internalFormat = pb->textureFormat == WGL_TEXTURE_RGB_ARB ? GL_RGB8 : GL_RGBA8;
    const int faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    bool ok = true;
    for (int i = 0; i < faces && ok; ++i) {
        const GLenum image =
            target == GL_TEXTURE_CUBE_MAP ? static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i)
                                          : GL_TEXTURE_2D;
        fb.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, image,
                                owner->imageTexture, 0);
        ok = fb.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok) glCopyTexImage2D(image, 0, internalFormat, 0, 0, pb->width, pb->height, 0);
    }
    // Detach, so that the read framebuffer holds no reference to the pbuffer's image.
    fb.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return ok;
}

GLuint BoundTexture(GLenum target) {
    GLint name = 0;
    glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D,
                  &name);
    return static_cast<GLuint>(name);
}

// True when `texture` got the pbuffer's image at the last bind, in the same share group, the
// pbuffer has not been drawn into since, and the texture still has a level 0 of the pbuffer's
// size (a texture deleted and made anew under the same name has none) and the levels now
// wanted. Then the texture already shows the pbuffer and the bind has nothing to do.
// True when the texture bound to `target` has a level 0 of the pbuffer's size.
bool HasLevelZeroOfSize(const PbufferHandle* pb, GLenum target) {
    const GLenum image = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GL_TEXTURE_2D;
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_HEIGHT, &height);
    return width == pb->width && height == pb->height;
}

bool HoldsLatestImage(const PbufferHandle* pb, int shareGroup, GLuint texture, GLenum target,
                      bool wantMipmaps) {
    const PbufferHandle::Copy& last = pb->lastCopy;
    if (last.shareGroup != shareGroup || last.texture != texture || last.drawings != pb->drawings ||
        (wantMipmaps && !last.mipmaps)) {
        return false;
    }
    return HasLevelZeroOfSize(pb, target);
}

// True when `texture`, the one bound, is where the pbuffer's context draws (or last drew).
bool HoldsImageItself(const PbufferHandle* pb, const RenderingContext* owner, GLuint texture,
                      GLenum target) {
    return target == GL_TEXTURE_2D && texture != 0 && owner->imageTexture == texture &&
           HasLevelZeroOfSize(pb, target);
}

}  // namespace

namespace sdl2 {

PbufferHandle* FindPbuffer(HPBUFFERARB pbuffer) {
    if (!pbuffer) return nullptr;
    for (auto& p : s_pbuffers) {
        if (p.get() == pbuffer) return p.get();
    }
    return nullptr;
}

bool IsLivePbufferDC(const DeviceContext* dc) {
    for (auto& p : s_pbuffers) {
        if (&p->dc == dc) return p->dcTaken;
    }
    return false;
}

void ForgetWindowInPbuffers(WindowHandle* window) {
    for (auto& p : s_pbuffers) {
        if (p->window == window) p->window = nullptr;
    }
}

bool CreatePbufferSurface(RenderingContext* c) {
    const FramebufferFunctions* fb = Framebuffers();
    PbufferHandle* pb = c->pbuffer;
    if (!fb || !pb) return false;
    CreateColourTexture(c);
    fb->GenRenderbuffers(1, &c->depthRenderbuffer);
    fb->BindRenderbuffer(GL_RENDERBUFFER, c->depthRenderbuffer);
    fb->RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pb->width, pb->height);
    fb->BindRenderbuffer(GL_RENDERBUFFER, 0);
    fb->GenFramebuffers(1, &c->framebuffer);
    fb->BindFramebuffer(GL_FRAMEBUFFER, c->framebuffer);
    AttachColour(*fb, c);
    fb->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                c->depthRenderbuffer);
    c->surfaceReady = true;  // from here on DeleteLayerObjects cleans up
    if (fb->CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DeleteLayerObjects(c);
        return false;
    }
    // A new context starts with the window's size as its viewport and scissor box.
    glViewport(0, 0, pb->width, pb->height);
    glScissor(0, 0, pb->width, pb->height);
    return true;
}

void AttachPbufferFace(RenderingContext* c) {
    const FramebufferFunctions* fb = Framebuffers();
    if (!fb || !c->surfaceReady || !c->pbuffer) return;
    if (!IsCubeMap(c->pbuffer)) {
        c->attachedFace = c->pbuffer->face;
        return;
    }
    fb->BindFramebuffer(GL_FRAMEBUFFER, c->framebuffer);
    AttachColour(*fb, c);
}

void FollowDirectTexture(RenderingContext* c) {
    const FramebufferFunctions* fb = Framebuffers();
    PbufferHandle* pb = c->pbuffer;
    if (!fb || !c->surfaceReady || !pb || IsCubeMap(pb)) return;
    if (pb->directTexture != 0 && !glIsTexture(pb->directTexture)) pb->directTexture = 0;
    if (c->imageTexture != c->colourTexture && !glIsTexture(c->imageTexture)) {
        // The texture drawn into was deleted, but the framebuffer still holds its image: keep
        // that in the context's own texture (the context's binding is left as it was).
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, c->colourTexture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, pb->width, pb->height);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        AttachColour(*fb, c);
    }
    if (pb->directTexture == 0 || pb->directTexture == c->imageTexture) return;
    fb->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pb->directTexture, 0);
    if (fb->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        c->imageTexture = pb->directTexture;
        return;
    }
    // Not drawable (its level 0 was changed meanwhile): go on drawing where the image is.
    pb->directTexture = 0;
    fb->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c->imageTexture, 0);
}

void DeleteLayerObjects(RenderingContext* c) {
    const FramebufferFunctions* fb = Framebuffers();
    if (fb) {
        if (c->framebuffer) {
            fb->BindFramebuffer(GL_FRAMEBUFFER, 0);
            fb->DeleteFramebuffers(1, &c->framebuffer);
        }
        if (c->readFramebuffer) fb->DeleteFramebuffers(1, &c->readFramebuffer);
        if (c->depthRenderbuffer) fb->DeleteRenderbuffers(1, &c->depthRenderbuffer);
    }
    if (c->colourTexture) glDeleteTextures(1, &c->colourTexture);
    DeleteOffscreenTarget(c);
    c->framebuffer = 0;
    c->readFramebuffer = 0;
    c->depthRenderbuffer = 0;
    c->colourTexture = 0;
    c->imageTexture = 0;
    c->surfaceReady = false;
}

HPBUFFERARB WglCreatePbuffer(HDC dc, int format, int width, int height, const int* attributes) {
    DeviceContext* d = FindDC(dc);
    PbufferRequest request;
    if (!d || format != kPixelFormat || width <= 0 || height <= 0 ||
        !ParseRequest(attributes, &request)) {
        return nullptr;
    }
    WindowHandle* window = d->pbuffer ? d->pbuffer->window : d->window;
    if (!window) return nullptr;
    if (width > kMaxPbufferSize || height > kMaxPbufferSize) {
        if (!request.largest) return nullptr;
        if (width > kMaxPbufferSize) width = kMaxPbufferSize;
        if (height > kMaxPbufferSize) height = kMaxPbufferSize;
    }
    if (request.textureTarget == WGL_TEXTURE_CUBE_MAP_ARB && width != height) return nullptr;

    auto pbuffer = std::make_unique<PbufferHandle>();
    pbuffer->window = window;
    pbuffer->width = width;
    pbuffer->height = height;
    pbuffer->textureFormat = request.textureFormat;
    pbuffer->textureTarget = request.textureTarget;
    pbuffer->mipmap = request.mipmap;
    pbuffer->face = WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB;
    pbuffer->dc.pbuffer = pbuffer.get();
    pbuffer->dc.pixelFormat = format;
    HPBUFFERARB handle = pbuffer.get();
    s_pbuffers.push_back(std::move(pbuffer));
    return handle;
}

HDC WglGetPbufferDC(HPBUFFERARB pbuffer) {
    PbufferHandle* pb = FindPbuffer(pbuffer);
    if (!pb) return nullptr;
    pb->dcTaken = true;
    return &pb->dc;
}

int WglReleasePbufferDC(HPBUFFERARB pbuffer, HDC dc) {
    PbufferHandle* pb = FindPbuffer(pbuffer);
    if (!pb || !pb->dcTaken || dc != &pb->dc) return 0;
    ForgetDCInContexts(&pb->dc);
    pb->dcTaken = false;
    return 1;
}

BOOL WglDestroyPbuffer(HPBUFFERARB pbuffer) {
    PbufferHandle* pb = FindPbuffer(pbuffer);
    if (!pb) return FALSE;
    ForgetDCInContexts(&pb->dc);
    // A context still alive keeps its GL objects until it is deleted, but can no longer be
    // made current.
    if (pb->context) pb->context->pbuffer = nullptr;
    for (auto it = s_pbuffers.begin(); it != s_pbuffers.end(); ++it) {
        if (it->get() == pb) {
            s_pbuffers.erase(it);
            break;
        }
    }
    return TRUE;
}

BOOL WglQueryPbuffer(HPBUFFERARB pbuffer, int attribute, int* value) {
    PbufferHandle* pb = FindPbuffer(pbuffer);
    if (!pb || !value) return FALSE;
    switch (attribute) {
    case WGL_PBUFFER_WIDTH_ARB: *value = pb->width; return TRUE;
    case WGL_PBUFFER_HEIGHT_ARB: *value = pb->height; return TRUE;
    case WGL_PBUFFER_LOST_ARB: *value = 0; return TRUE;
    case WGL_TEXTURE_FORMAT_ARB: *value = pb->textureFormat; return TRUE;
    case WGL_TEXTURE_TARGET_ARB: *value = pb->textureTarget; return TRUE;
    case WGL_MIPMAP_TEXTURE_ARB: *value = pb->mipmap ? 1 : 0; return TRUE;
    case WGL_MIPMAP_LEVEL_ARB: *value = 0; return TRUE;
    case WGL_CUBE_MAP_FACE_ARB: *value = pb->face; return TRUE;
    default: return FALSE;
    }
}

BOOL WglBindTexImage(HPBUFFERARB pbuffer, int buffer) {
    PbufferHandle* pb = FindPbuffer(pbuffer);
    RenderingContext* current = CurrentContext();
    if (!pb || (buffer != WGL_FRONT_LEFT_ARB && buffer != WGL_BACK_LEFT_ARB) ||
        pb->textureFormat == WGL_NO_TEXTURE_ARB || !current || current == pb->context) {
        return FALSE;
    }
    const RenderingContext* owner = pb->context;
    // Never drawn into: its image is undefined, and the texture is left as it is.
    if (!owner || !owner->surfaceReady) return TRUE;
    const FramebufferFunctions* fb = Framebuffers();
    if (!fb || owner->shareGroup != current->shareGroup) return FALSE;

    const GLenum target = IsCubeMap(pb) ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    GLint minFilter = GL_LINEAR;
    GLint autoMipmap = GL_FALSE;
    glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(target, GL_GENERATE_MIPMAP_SGIS, &autoMipmap);
    const bool wantMipmaps = pb->mipmap && NeedsMipmaps(minFilter);
    const GLuint texture = BoundTexture(target);
    if (HoldsLatestImage(pb, current->shareGroup, texture, target, wantMipmaps)) return TRUE;
    pb->lastCopy = PbufferHandle::Copy{};
    const auto remember = [&] {
        pb->lastCopy.shareGroup = current->shareGroup;
        pb->lastCopy.texture = texture;
        pb->lastCopy.drawings = pb->drawings;
        pb->lastCopy.mipmaps = wantMipmaps;
    };
    if (HoldsImageItself(pb, owner, texture, target)) {
        // The image is already there: only the levels it was drawn over are left to build.
        if (wantMipmaps && !UploadMipmapLevels(pb)) fb->GenerateMipmap(target);
        pb->directTexture = texture;
        remember();
        return TRUE;
    }
    // The image's own texture, at another size now, cannot be copied into itself.
    if (owner->imageTexture == texture) return FALSE;
    // Automatic generation would run once per face of a cube map: build the levels once after.
    const bool buildAfter = wantMipmaps && (!autoMipmap || target == GL_TEXTURE_CUBE_MAP);
    if (buildAfter && autoMipmap) glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, GL_FALSE);

    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    if (!current->readFramebuffer) fb->GenFramebuffers(1, &current->readFramebuffer);
    fb->BindFramebuffer(GL_READ_FRAMEBUFFER, current->readFramebuffer);
    const bool copied = CopyImage(*fb, pb, owner, target);
    fb->BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));

    if (buildAfter && autoMipmap) glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    if (copied && buildAfter) fb->GenerateMipmap(target);
    if (copied) {
        remember();
        // From its next make-current on, the pbuffer draws straight into this texture. (A
        // texture name 0 is each context's own default texture, never shared.)
        if (target == GL_TEXTURE_2D && texture != 0) pb->directTexture = texture;
    }
    return copied ? TRUE : FALSE;
}

BOOL WglReleaseTexImage(HPBUFFERARB pbuffer, int buffer) {
    // The texture holds the image (a copy, or the pbuffer draws into it): nothing to give back.
    return FindPbuffer(pbuffer) && (buffer == WGL_FRONT_LEFT_ARB || buffer == WGL_BACK_LEFT_ARB)
               ? TRUE
               : FALSE;
}

BOOL WglSetPbufferAttrib(HPBUFFERARB pbuffer, const int* attributes) {
    PbufferHandle* pb = FindPbuffer(pbuffer);
    if (!pb) return FALSE;
    int face = pb->face;
    for (const int* a = attributes; a && a[0] != 0; a += 2) {
        if (a[0] == WGL_CUBE_MAP_FACE_ARB && IsFace(a[1])) {
            face = a[1];
        } else if (a[0] != WGL_MIPMAP_LEVEL_ARB || a[1] != 0) {
            return FALSE;  // only level 0 is rendered
        }
    }
    pb->face = face;
    // Rendering from now on goes to the new face; a context not current re-attaches when it
    // is next made current.
    RenderingContext* c = pb->context;
    if (c && c == CurrentContext() && c->attachedFace != face) AttachPbufferFace(c);
    return TRUE;
}

}  // namespace sdl2
