// ReadDDS: the S3TC blocks of DXT1/DXT3/DXT5 DDS files, unchanged (readers.h has the contract).
//
// The header is 128 bytes: "DDS ", then dwSize, dwFlags, dwHeight (12), dwWidth (16), ...,
// dwMipMapCount (28), ..., the pixel format's FourCC (84), ...; the blocks follow at 128. Only
// those fields are read. The buffer handed on holds exactly the bytes of level 0, or of the whole
// chain when the header declares more than one level and the file holds all of them; every
// byte of it was read from the file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/byte_reader.h"
#include "image/dxt.h"
#include "image/readers.h"

namespace {

constexpr std::uint32_t DDS_FOURCC_DXT1 = 0x31545844u;  // "DXT1"
constexpr std::uint32_t DDS_FOURCC_DXT3 = 0x33545844u;  // "DXT3"
constexpr std::uint32_t DDS_FOURCC_DXT5 = 0x35545844u;  // "DXT5"
constexpr std::size_t DDS_HEADER_BYTES = 124;           // after the 4-byte signature

}  // namespace

int ReadDDSBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits) {
    ByteReader input(data, data != nullptr ? size : 0);
    const std::uint8_t* signature = input.Take(4);
    if (signature == nullptr || std::memcmp(signature, "DDS ", 4) != 0) return IMAGE_UNSUPPORTED;
    const std::uint8_t* header = input.Take(DDS_HEADER_BYTES);
    if (header == nullptr) return IMAGE_DECODE_FAILED;  // offsets below are from the file start

    const std::uint32_t fileHeight = LoadU32LE(header + 12 - 4);
    const std::uint32_t fileWidth = LoadU32LE(header + 16 - 4);
    const std::uint32_t mipMapCount = LoadU32LE(header + 28 - 4);
    const std::uint32_t fourCC = LoadU32LE(header + 84 - 4);
    width = fileWidth;
    height = fileHeight;
    components = fourCC == DDS_FOURCC_DXT1 ? 3 : 4;

    std::uint32_t kind = 0;
    switch (fourCC) {
        case DDS_FOURCC_DXT1: kind = IMAGE_DXT1; break;
        case DDS_FOURCC_DXT3: kind = IMAGE_DXT3; break;
        case DDS_FOURCC_DXT5: kind = IMAGE_DXT5; break;
        default: return IMAGE_UNSUPPORTED;  // DXT2/DXT4, DX10, uncompressed, ...
    }

    if (fileWidth == 0 || fileHeight == 0) return IMAGE_DECODE_FAILED;
    if (fileWidth > limits.maxSide || fileHeight > limits.maxSide) return IMAGE_UNSUPPORTED;

    // Level 0 must be there whole; the chain is taken only when all of it is.
    std::uint32_t wanted = kind;
    if (mipMapCount > 1) {
        const std::size_t chain = DxtDataBytes(fileWidth, fileHeight, kind | IMAGE_HAS_MIPMAPS);
        if (chain != 0 && chain <= input.left && chain <= limits.maxBytes) {
            wanted = kind | IMAGE_HAS_MIPMAPS;
        }
    }
    const std::size_t bytes = DxtDataBytes(fileWidth, fileHeight, wanted);
    if (bytes == 0 || bytes > limits.maxBytes) return IMAGE_UNSUPPORTED;
    const std::uint8_t* blocks = input.Take(bytes);
    if (blocks == nullptr) return IMAGE_DECODE_FAILED;

    auto* buffer = static_cast<unsigned char*>(std::malloc(bytes));
    if (buffer == nullptr) return IMAGE_DECODE_FAILED;
    std::memcpy(buffer, blocks, bytes);
    pixels = buffer;
    format = wanted;
    return IMAGE_OK;
}

int ReadDDS(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    std::vector<std::uint8_t> bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    return ReadDDSBytes(bytes.data(), bytes.size(), pixels, width, height, components, format);
}
