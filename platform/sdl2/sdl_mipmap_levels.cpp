// The mipmap levels of a texture a 2D pbuffer draws into, made on the CPU.
//
// llvmpipe builds each level of glGenerateMipmap as a scene of its own and waits for it before
// the next: about twenty waits for a 512 x 512 texture, each waking every rasteriser thread,
// while the frame thread can do nothing else. Instead the pbuffer's context sets a fence as it
// is left; the bind waits for it (by then the drawing is mostly done, and the window's own
// work goes on meanwhile), reads level 0 and filters and uploads the levels here. The filter is
// a 2 x 2 box rounding up at each of its two halvings, first along rows, then between them: on
// llvmpipe exactly the values of its own generation. Sides that do not halve exactly at every
// level (an odd side above 1) are left to the driver, as is everything on other drivers or
// without GL_ARB_sync.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sdl2/sdl_internal.h"

namespace {

int Half(int side) { return std::max(1, side / 2); }

// The GL state that glReadPixels and glTexSubImage2D depend on here, made neutral for the
// call and given back after it.
class PixelStoreScope {
public:
    PixelStoreScope() {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        for (GLenum name : {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT}) glPixelStorei(name, 1);
        for (GLenum name : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS,
                            GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS}) {
            glPixelStorei(name, 0);
        }
    }
    ~PixelStoreScope() { glPopClientAttrib(); }
    PixelStoreScope(const PixelStoreScope&) = delete;
    PixelStoreScope& operator=(const PixelStoreScope&) = delete;
};

bool NoBufferBound(GLenum binding) {
    GLint name = 0;
    glGetIntegerv(binding, &name);
    return name == 0;
}

// True on llvmpipe, whose generation the filter here reproduces. Other drivers round their own
// way (softpipe does) and wait less: they keep generating the levels themselves.
bool FilterIsTheDrivers() {
    static const bool s_llvmpipe = [] {
        const GLubyte* renderer = glGetString(GL_RENDERER);
        return renderer && std::strncmp(reinterpret_cast<const char*>(renderer), "llvmpipe", 8) == 0;
    }();
    return s_llvmpipe;
}

GLint LevelParameter(int level, GLenum name) {
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

}  // namespace

namespace sdl2 {

bool HalvesExactly(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    while (width > 1 || height > 1) {
        if ((width > 1 && width % 2 != 0) || (height > 1 && height % 2 != 0)) return false;
        width = Half(width);
        height = Half(height);
    }
    return true;
}

std::vector<GLubyte> NextMipmapLevel(const std::vector<GLubyte>& image, int width, int height) {
    const int w = Half(width);
    const int h = Half(height);
    std::vector<GLubyte> level(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const auto at = [&](int x, int y) {
        return &image[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) * 4];
    };
    for (int y = 0; y < h; ++y) {
        const int y0 = height > 1 ? 2 * y : 0;
        const int y1 = height > 1 ? 2 * y + 1 : 0;
        for (int x = 0; x < w; ++x) {
            const int x0 = width > 1 ? 2 * x : 0;
            const int x1 = width > 1 ? 2 * x + 1 : 0;
            const GLubyte* a = at(x0, y0);
            const GLubyte* b = at(x1, y0);
            const GLubyte* c = at(x0, y1);
            const GLubyte* d = at(x1, y1);
            GLubyte* out = &level[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) * 4];
            for (int k = 0; k < 4; ++k) {
                const int lower = (a[k] + b[k] + 1) >> 1;
                const int upper = (c[k] + d[k] + 1) >> 1;
                out[k] = static_cast<GLubyte>((lower + upper + 1) >> 1);
            }
        }
    }
    return level;
}

void MarkDrawingForMipmaps(RenderingContext* c) {
    PbufferHandle* pb = c->pbuffer;
    const FramebufferFunctions* fb = Framebuffers();
    if (!pb || !fb || !fb->FenceSync) return;
    if (pb->drawn) fb->DeleteSync(pb->drawn);
    pb->drawn = nullptr;
    // Only where the next bind will most likely build levels from it: the pbuffer draws into
    // the texture the last bind gave levels to.
    if (!pb->mipmap || !c->surfaceReady || pb->textureTarget != WGL_TEXTURE_2D_ARB ||
        pb->directTexture == 0 || c->imageTexture != pb->directTexture ||
        pb->lastCopy.texture != pb->directTexture || !pb->lastCopy.mipmaps ||
        !HalvesExactly(pb->width, pb->height) || !FilterIsTheDrivers()) {
        return;
    }
    pb->drawn = fb->FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    pb->drawnDrawings = pb->drawings;
}

bool UploadMipmapLevels(PbufferHandle* pb) {
    const FramebufferFunctions* fb = Framebuffers();
    if (!fb || !pb->drawn || pb->drawnDrawings != pb->drawings) return false;
    GLint baseLevel = -1;
    GLint maxLevel = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &baseLevel);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    if (baseLevel != 0 || !NoBufferBound(GL_PIXEL_PACK_BUFFER_BINDING) ||
        !NoBufferBound(GL_PIXEL_UNPACK_BUFFER_BINDING)) {
        return false;
    }
    // Every level to be written must be there already, as the driver's generation left it.
    const GLint format = LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT);
    if (LevelParameter(0, GL_TEXTURE_WIDTH) != pb->width ||
        LevelParameter(0, GL_TEXTURE_HEIGHT) != pb->height) {
        return false;
    }
    int levels = 0;
    for (int w = pb->width, h = pb->height; (w > 1 || h > 1) && levels < maxLevel;) {
        w = Half(w);
        h = Half(h);
        ++levels;
        if (LevelParameter(levels, GL_TEXTURE_WIDTH) != w ||
            LevelParameter(levels, GL_TEXTURE_HEIGHT) != h ||
            LevelParameter(levels, GL_TEXTURE_INTERNAL_FORMAT) != format) {
            return false;
        }
    }
    // The drawing was made in another context: its fence says when the image may be read here.
    // The flush bit sends this context's own work on meanwhile.
    constexpr GLuint64 kPatience = 10'000'000'000;  // ns
    const GLenum waited = fb->ClientWaitSync(pb->drawn, GL_SYNC_FLUSH_COMMANDS_BIT, kPatience);
    fb->DeleteSync(pb->drawn);
    pb->drawn = nullptr;
    if (waited != GL_ALREADY_SIGNALED && waited != GL_CONDITION_SATISFIED) return false;

    const PixelStoreScope store;
    std::vector<GLubyte> level(static_cast<std::size_t>(pb->width) * static_cast<std::size_t>(pb->height) * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    int w = pb->width;
    int h = pb->height;
    for (int i = 1; i <= levels; ++i) {
        level = NextMipmapLevel(level, w, h);
        w = Half(w);
        h = Half(h);
        glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    return true;
}

}  // namespace sdl2
