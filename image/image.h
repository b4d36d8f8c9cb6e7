// The Image record and the result codes every image operation shares.
//
// An image is five fields, which the operations take by reference (the texture objects keep them
// as ordinary members): pixels, width, height, components, format. `Image` below bundles them for
// callers that want one value.
//
// Plain data (format kind IMAGE_PLAIN): rows from the top row down, pixels left to right, channels
// red, green, blue, alpha; `components` bytes per pixel (1 grey, 2 du/dv, 3 RGB, 4 RGBA); no row
// padding: width x height x components bytes.
// Compressed data (IMAGE_DXT1/3/5): S3TC blocks as a DDS file stores them; a level of w x h takes
// ((w + 3) / 4) x ((h + 3) / 4) x (8 for DXT1, 16 otherwise) bytes. With IMAGE_HAS_MIPMAPS the
// buffer holds every level down to 1 x 1, each side halved (a side of 1 stays 1), without gaps.
// `components` is 3 for DXT1 and 4 for DXT3/DXT5.
// A chain that a file holds only in part (the DDS reader makes these) keeps IMAGE_HAS_MIPMAPS
// clear and gives the number of levels the buffer holds, level 0 first, in bits 24-30
// (IMAGE_LEVELS_MASK, 2 or more); code that does not look at them sees level 0 alone.
//
// `pixels` comes from malloc and is owned by whoever holds the image, who frees it. Operations that
// transform an image allocate a new buffer, free the old one and store the new pointer.
#pragma once

#include <cstdint>

// Result codes (0 is success; callers of LoadImageFile test only for zero).
constexpr int IMAGE_OK = 0;
constexpr int IMAGE_CANNOT_OPEN = 1;    // the file could not be opened
constexpr int IMAGE_UNSUPPORTED = 2;    // no or unknown extension, wrong signature, unhandled variant
constexpr int IMAGE_DECODE_FAILED = 3;  // the decoder failed on the data
constexpr int IMAGE_BAD_ARGUMENT = 4;   // an operation was given an image it cannot work on

// The `format` word: the kind of data in the low 31 bits, and the mipmap-chain bit.
constexpr std::uint32_t IMAGE_PLAIN = 0;
constexpr std::uint32_t IMAGE_DXT1 = 1;
constexpr std::uint32_t IMAGE_DXT3 = 2;
constexpr std::uint32_t IMAGE_DXT5 = 3;
constexpr std::uint32_t IMAGE_HAS_MIPMAPS = 0x80000000u;
constexpr std::uint32_t IMAGE_LEVELS_MASK = 0x7F000000u;
constexpr int IMAGE_LEVELS_SHIFT = 24;
constexpr std::uint32_t IMAGE_KIND_MASK = 0x00FFFFFFu;

inline std::uint32_t ImageKind(std::uint32_t format) { return format & IMAGE_KIND_MASK; }

// The levels field of a chain held in part: 0 when there is none.
inline std::uint32_t ImagePartialLevels(std::uint32_t format) {
    return (format & IMAGE_LEVELS_MASK) >> IMAGE_LEVELS_SHIFT;
}
// `format` (without the chain bit) marked as holding `levels` levels; levels below 2 mark
// nothing (level 0 alone).
inline std::uint32_t WithPartialLevels(std::uint32_t format, std::uint32_t levels) {
    format &= ~(IMAGE_LEVELS_MASK | IMAGE_HAS_MIPMAPS);
    if (levels < 2) return format;
    return format | ((levels << IMAGE_LEVELS_SHIFT) & IMAGE_LEVELS_MASK);
}

// Mipmap flags of a texture (bit 0): the texels are a normal map, so mipmap levels are
// renormalised.
constexpr std::uint32_t MIP_NORMAL_MAP = 1u;

struct Image {
    unsigned char* pixels = nullptr;  // malloc'd; owned by the holder
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t components = 0;
    std::uint32_t format = 0;
};

// The signature every reader and LoadImageFile share: a path and the five fields by reference.
using ImageReader = int (*)(const char* path, unsigned char*& pixels, std::uint32_t& width,
                            std::uint32_t& height, std::int32_t& components, std::uint32_t& format);
