// Moving an Image into the bound GL texture: power-of-two sides, S3TC to the driver or decoded in
// software, and the mipmap chain.
//
// UploadTexture is called with a current GL context and the texture bound to `target`
// (GL_TEXTURE_2D, or a cube face GL_TEXTURE_CUBE_MAP_POSITIVE_X + i). In order:
//   1. Plain images get both sides rounded to the nearest power of two (NearestPowerOfTwo) and are
//      resized bilinearly when either changes; the resized buffer holds level 0 only, so a chain
//      bit it carried is dropped. Compressed images are never resampled (blocks are not pixels):
//      they go up at their own sizes, which drivers without non-power-of-two textures refuse.
//   2. glPixelStorei(GL_UNPACK_ALIGNMENT, 1), left in place afterwards.
//   3. Pixel format from `components`: 1 GL_LUMINANCE, 2 GL_DUDV_ATI, 4 GL_RGBA, 3 GL_RGB; type
//      GL_UNSIGNED_BYTE.
//   4. DXT1/3/5 with GL_ARB_texture_compression, GL_EXT_texture_compression_s3tc and a loaded
//      glCompressedTexImage2DARB: the blocks go to the driver level by level (every level the
//      buffer holds, whatever the filter), and `internalFormat` becomes the
//      compressed format (0x83F0 DXT1 RGB, 0x83F1 DXT1 RGBA, 0x83F2 DXT3, 0x83F3 DXT5).
//      Otherwise the blocks are decoded (DecompressDXT) and `internalFormat` becomes GL_RGBA4 for
//      4 components, GL_RGB5 else; the image continues as plain data, keeping its chain.
//   5. Plain data: with the chain bit (or a chain held in part), every level the buffer holds
//      comes from it; else with a filter of GL_NEAREST or GL_LINEAR level 0 alone; else
//      BuildMipmaps (box filter, renormalised when `mipFlags` has MIP_NORMAL_MAP).
//   6. When fewer levels than the whole chain went up in step 4 or 5 and the filter mipmaps,
//      GL_TEXTURE_MAX_LEVEL of the texture (the cube map, for a face) becomes the last level sent,
//      so that the texture is complete and samples what was sent.
// The Image fields may be replaced (resized or decoded buffer, sizes, format); the caller frees
// `pixels` afterwards as usual. Kinds above IMAGE_DXT5, no pixels, a zero side, components outside
// 1..4, sizes GL cannot express and failed allocations upload nothing (GL errors are not checked).
// A compressed buffer must hold DxtDataBytes(width, height, format) bytes, a plain one with the
// chain bit MipChainSize(width, height, components) bytes, one with a chain held in part its
// levels (PlainLevelsBytes), any other plain one a whole level.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// The nearest power of two: with k the highest set bit, 2^k when bit k - 1 is clear, else
// 2^(k + 1) (3 gives 4, 5 gives 4, 6 gives 8, 768 gives 1024; 1 gives 1). 0 for 0 and for values
// that would round past 2^31.
std::uint32_t NearestPowerOfTwo(std::uint32_t value);

void UploadTexture(GLenum target, unsigned char*& pixels, std::uint32_t& width,
                   std::uint32_t& height, std::int32_t& components, std::uint32_t& format,
                   GLenum& internalFormat, const GLenum& minFilter, std::uint32_t mipFlags);

// Uploads level 0 of a plain image and every smaller level down to 1 x 1, made with
// DownsampleImage in one scratch buffer. Returns false when the arguments are unusable or the
// scratch buffer cannot be had (level 0 is then the only level uploaded).
bool BuildMipmaps(GLenum target, const unsigned char* pixels, std::uint32_t width,
                  std::uint32_t height, GLenum internalFormat, GLenum pixelFormat,
                  std::int32_t components, std::uint32_t mipFlags);
