// What a DDS file's header says about its pixels: the header fields the reader uses, and the kind
// of data they describe (S3TC blocks, pixels laid out by bit masks, BC4 or BC5 blocks), with a
// name for it ("DXT1", "DX10 BC1_UNORM_SRGB", "uncompressed B5G6R5") or the reason it is refused.
//
// The header is 128 bytes: "DDS ", dwSize, dwFlags, dwHeight (12), dwWidth (16), dwPitch, dwDepth
// (24), dwMipMapCount (28), eleven reserved words, then the pixel format at 76 (dwSize, dwFlags
// (80), dwFourCC (84), dwRGBBitCount (88), the red, green, blue and alpha masks (92..107)), dwCaps
// (108), dwCaps2 (112, cube-map and volume flags), ... With the FourCC "DX10" a 20-byte extension
// follows at 128 (DXGI format, resource dimension, misc flags, array size, misc flags 2) and the
// data starts at 148.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t DDS_HEADER_BYTES = 128;  // signature included
constexpr std::size_t DDS_DX10_BYTES = 20;

// Pixels described by bit masks: each pixel is bitCount / 8 bytes, little-endian; a channel
// without a mask is 0 (alpha: 255).
struct DdsMasks {
    std::uint32_t bitCount = 0;  // 8, 16, 24 or 32
    std::uint32_t red = 0;       // for luminance: the luminance mask
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
    bool luminance = false;  // one grey value in `red`, delivered as grey (or grey and alpha)
};

enum class DdsData {
    Refused,  // `reason` says why
    Blocks,   // S3TC blocks of `dxtKind`, delivered as they are
    Masked,   // pixels laid out by `masks`, delivered plain
    BC4,      // one-channel blocks, decoded to grey
    BC5,      // two-channel blocks, decoded to red and green (blue 0)
};

struct DdsPixelFormat {
    DdsData data = DdsData::Refused;
    std::uint32_t dxtKind = 0;    // IMAGE_DXT1/3/5 for Blocks
    std::int32_t components = 0;  // components of the delivered image
    DdsMasks masks;               // for Masked
    char name[48] = "";           // what it is, for imgtool and the reasons
    char reason[96] = "";         // why it is refused (Refused only)
};

// The fields of a header (and its DX10 extension) that the reader uses.
struct DdsHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t mipMapCount = 0;
    std::uint32_t caps2 = 0;
    std::uint32_t pixelFlags = 0;
    std::uint32_t fourCC = 0;
    DdsMasks masks;  // as the file states them (luminance from the pixel-format flags)
    bool dx10 = false;
    std::uint32_t dxgiFormat = 0;
    std::uint32_t dimension = 0;
    std::uint32_t miscFlag = 0;
    std::uint32_t arraySize = 0;
    std::size_t dataOffset = DDS_HEADER_BYTES;  // where level 0 starts
};

// Reads the header fields from a file's first bytes. False when the signature is not "DDS "
// (`*cut` false) or the header, or the DX10 extension its FourCC announces, is cut short (`*cut`
// true).
bool ParseDdsHeader(const std::uint8_t* data, std::size_t size, DdsHeader& header, bool* cut);

// The kind of data the header's pixel format describes. Layout questions of the whole file (cube
// maps, volumes, arrays) are the reader's; this looks at the pixel format only.
DdsPixelFormat ClassifyDdsPixelFormat(const DdsHeader& header);

// A DDS file's pixel format in words, with its level count when the file declares a chain: "DX10
// BC1_UNORM_SRGB, 9 levels", "uncompressed B5G6R5", "DXT5". Refused formats are named too ("DX10
// BC7_UNORM"). An empty text when `path` is not a DDS file or cannot be read. For imgtool info.
void DescribeDdsFile(const char* path, char* text, std::size_t textSize);
