// Moving an Image into the bound GL texture (see upload.h).
//
// Every size handed to GL is checked to fit a GLsizei first, and every level walk stops at the
// 1 x 1 level computed from the sides, so no walk runs past the chain the format word promises.
#include "image/upload.h"

#include <GL/glext.h>

#include <climits>
#include <cstdlib>

#include "gl/extensions.h"
#include "image/dxt.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/resize.h"

namespace {

bool FitsGLsizei(std::size_t value) { return value <= static_cast<std::size_t>(INT_MAX); }

GLenum PixelFormatFor(std::int32_t components) {
    switch (components) {
        case 1:
            return GL_LUMINANCE;
        case 2:
            return GL_DUDV_ATI;
        case 4:
            return GL_RGBA;
        default:
            return GL_RGB;
    }
}

GLenum CompressedFormatFor(std::uint32_t kind, std::int32_t components) {
    switch (kind) {
        case IMAGE_DXT1:
            return components == 3 ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT
                                   : GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        case IMAGE_DXT3:
            return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        default:
            return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

// Flags alone are not enough: a found extension may still have come back without its entry point.
bool DriverTakesS3TC() {
    return ext::has_GL_ARB_texture_compression && ext::has_GL_EXT_texture_compression_s3tc &&
           ext::glCompressedTexImage2DARB != nullptr;
}

void TexImage(GLenum target, GLint level, GLenum internalFormat, std::uint32_t width,
              std::uint32_t height, GLenum pixelFormat, const unsigned char* data) {
    glTexImage2D(target, level, static_cast<GLint>(internalFormat), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, pixelFormat, GL_UNSIGNED_BYTE, data);
}

// The first `levels` levels of the blocks, one after the other.
void UploadCompressed(GLenum target, const unsigned char* data, std::uint32_t width,
                      std::uint32_t height, std::uint32_t kind, std::uint32_t levels,
                      GLenum internalFormat) {
    for (GLint level = 0; level < static_cast<GLint>(levels); ++level) {
        const std::size_t bytes = DxtLevelBytes(width, height, kind);
        ext::glCompressedTexImage2DARB(target, level, internalFormat, static_cast<GLsizei>(width),
                                       static_cast<GLsizei>(height), 0, static_cast<GLsizei>(bytes),
                                       data);
        data += bytes;
        width = MipLevelSide(width);
        height = MipLevelSide(height);
    }
}

// The first `levels` levels of a plain chain that the buffer holds one after the other.
void UploadPlainChain(GLenum target, const unsigned char* data, std::uint32_t width,
                      std::uint32_t height, std::int32_t components, GLenum internalFormat,
                      GLenum pixelFormat, std::uint32_t levels) {
    for (GLint level = 0; level < static_cast<GLint>(levels); ++level) {
        TexImage(target, level, internalFormat, width, height, pixelFormat, data);
        data += PlainImageBytes(width, height, components);
        width = MipLevelSide(width);
        height = MipLevelSide(height);
    }
}

bool Mipmapped(GLenum minFilter) { return minFilter != GL_NEAREST && minFilter != GL_LINEAR; }

// The texture a target belongs to: a cube face's parameters are the cube map's.
GLenum TextureOf(GLenum target) {
    if (target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z) {
        return GL_TEXTURE_CUBE_MAP;
    }
    return target;
}

// A mipmapping filter samples every level from the base to GL_TEXTURE_MAX_LEVEL (1000 by
// default), and a texture missing any of them is incomplete: it samples as if untextured. When
// fewer levels than the whole chain went up (a file that holds only part of its chain, or S3TC
// blocks of one level), the last level sent becomes the last level sampled.
void LimitLevels(GLenum target, std::uint32_t sent, std::uint32_t width, std::uint32_t height,
                 GLenum minFilter) {
    if (sent == 0 || sent >= MipLevelCount(width, height) || !Mipmapped(minFilter)) return;
    glTexParameteri(TextureOf(target), GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(sent - 1));
}

}  // namespace

std::uint32_t NearestPowerOfTwo(std::uint32_t value) {
    if (value == 0) return 0;
    int k = 31;
    while ((value >> k) == 0) --k;
    const std::uint32_t low = 1u << k;
    if (k == 0 || (value & (low >> 1)) == 0) return low;
    return k == 31 ? 0 : low << 1;
}

bool BuildMipmaps(GLenum target, const unsigned char* pixels, std::uint32_t width,
                  std::uint32_t height, GLenum internalFormat, GLenum pixelFormat,
                  std::int32_t components, std::uint32_t mipFlags) {
    const std::size_t level0 = PlainImageBytes(width, height, components);
    const std::size_t chain = MipChainSize(width, height, components);
    if (pixels == nullptr || level0 == 0 || chain == 0 || !FitsGLsizei(width) ||
        !FitsGLsizei(height)) {
        return false;
    }
    TexImage(target, 0, internalFormat, width, height, pixelFormat, pixels);
    if (width == 1 && height == 1) return true;
    // All smaller levels one after the other.
    unsigned char* scratch = static_cast<unsigned char*>(std::malloc(chain - level0));
    if (scratch == nullptr) return false;
    const unsigned char* source = pixels;
    unsigned char* next = scratch;
    for (GLint level = 1; width > 1 || height > 1; ++level) {
        DownsampleImage(next, source, width, height, components, mipFlags);
        width = MipLevelSide(width);
        height = MipLevelSide(height);
        TexImage(target, level, internalFormat, width, height, pixelFormat, next);
        source = next;
        next += PlainImageBytes(width, height, components);
    }
    std::free(scratch);
    return true;
}

void UploadTexture(GLenum target, unsigned char*& pixels, std::uint32_t& width,
                   std::uint32_t& height, std::int32_t& components, std::uint32_t& format,
                   GLenum& internalFormat, const GLenum& minFilter, std::uint32_t mipFlags) {
    if (pixels == nullptr || width == 0 || height == 0 || components < 1 || components > 4) return;
    const std::uint32_t kind = ImageKind(format);
    if (kind > IMAGE_DXT5) return;

    if (kind == IMAGE_PLAIN) {
        const std::uint32_t w = NearestPowerOfTwo(width);
        const std::uint32_t h = NearestPowerOfTwo(height);
        if (w == 0 || h == 0) return;
        if (w != width || h != height) {
            if (ResizeImage(pixels, width, height, components, w, h, RESIZE_BILINEAR) != IMAGE_OK)
                return;
            format = IMAGE_PLAIN;  // the resized buffer holds level 0 only
        }
    }
    if (!FitsGLsizei(width) || !FitsGLsizei(height)) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum pixelFormat = PixelFormatFor(components);
    std::uint32_t levels = HeldLevelCount(width, height, format);

    if (kind != IMAGE_PLAIN) {
        if (DriverTakesS3TC()) {
            const std::size_t bytes = DxtLevelBytes(width, height, kind);
            if (bytes == 0 || !FitsGLsizei(bytes)) return;
            internalFormat = CompressedFormatFor(kind, components);
            UploadCompressed(target, pixels, width, height, kind, levels, internalFormat);
            LimitLevels(target, levels, width, height, minFilter);
            return;
        }
        if (components != 3 && components != 4) return;
        if (DecompressDXT(pixels, width, height, components, format) != IMAGE_OK) return;
        internalFormat = components == 4 ? GL_RGBA4 : GL_RGB5;
        levels = HeldLevelCount(width, height, format);
    }

    if (PlainImageBytes(width, height, components) == 0) return;
    if (levels > 1 || (format & IMAGE_HAS_MIPMAPS) != 0) {
        UploadPlainChain(target, pixels, width, height, components, internalFormat, pixelFormat,
                         levels);
        LimitLevels(target, levels, width, height, minFilter);
    } else if (!Mipmapped(minFilter)) {
        TexImage(target, 0, internalFormat, width, height, pixelFormat, pixels);
    } else {
        BuildMipmaps(target, pixels, width, height, internalFormat, pixelFormat, components,
                     mipFlags);
    }
}
