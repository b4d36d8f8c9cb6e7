// ReadBMP: Windows and OS/2 bitmaps (readers.h has the contract).
//
// The file header (14 bytes) gives the offset of the pixel data (10). The information header that
// follows says its own size (14): 12 bytes (OS/2 core: 16-bit width, height, planes, bit count)
// or 40, 52, 56, 108, 124 bytes (32-bit width 18, height 22, negative for rows stored from the
// top; bit count 28, compression 30, colours used 46; from 52 bytes on the red, green and blue
// masks at 54, from 56 the alpha mask at 66). A 40-byte header with BI_BITFIELDS (3) or
// BI_ALPHABITFIELDS (6) is followed by its three or four masks. The palette comes after the
// headers: the colours-used count (or 2^bits) of blue, green, red entries, 3 bytes each after a
// core header and 4 otherwise; an index beyond it gives black.
//
// What is delivered:
//   1, 4, 8 bits        RGB through the palette; 8 bits may be RLE8 (1), 4 bits RLE4 (2)
//   24 bits             RGB
//   16, 32 bits         RGBA, each channel widened from its mask to 8 bits (by repeating its
//                       bits, so that the largest value gives 255); without
//                       masks 16 bits are 5-5-5 and 32 bits blue, green, red, alpha. A channel
//                       without a mask is 0, alpha 255; a 32-bit BI_RGB file whose fourth bytes
//                       are all 0 is opaque (that byte was left unused).
// Uncompressed rows are padded to 4 bytes; the last row may lack its padding. RLE data are read
// as the format defines them: (n, v) runs, (0, 0) end of line, (0, 1) end of bitmap, (0, 2, dx,
// dy) a move, (0, n >= 3) n literal pixels padded to a 2-byte boundary; a run past a row's end
// goes on at the start of the next row. Pixels that RLE data do not reach are black; decoding
// stops at the end of the bitmap, of the data or of the image.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/pixel_rows.h"
#include "image/plain_buffer.h"
#include "image/readers.h"

namespace {

constexpr std::size_t BMP_FILE_HEADER_BYTES = 14;
constexpr std::uint32_t BMP_RGB = 0, BMP_RLE8 = 1, BMP_RLE4 = 2, BMP_BITFIELDS = 3,
                        BMP_ALPHABITFIELDS = 6;

struct BmpInfo {
    std::uint32_t headerBytes = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = BMP_RGB;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    bool hasMasks = false;
    std::size_t paletteAt = 0;  // file offset of the palette
    unsigned entryBytes = 4;
};

// One channel of a 16- or 32-bit pixel: where it sits and how far it reaches.
struct MaskChannel {
    std::uint32_t mask = 0;
    unsigned shift = 0;
    std::uint32_t max = 0;  // mask >> shift
    unsigned bits = 0;      // of a contiguous mask; 0 for a mask with gaps
};

MaskChannel MakeChannel(std::uint32_t mask) {
    MaskChannel c;
    c.mask = mask;
    if (mask == 0) return c;
    while (((mask >> c.shift) & 1u) == 0) ++c.shift;
    c.max = mask >> c.shift;
    if ((std::uint64_t{c.max} & (std::uint64_t{c.max} + 1)) == 0) {
        while (c.bits < 32 && (c.max >> c.bits) != 0) ++c.bits;
    }
    return c;
}

// A channel of n bits widened to 8 by repeating its bits (5 bits: 31 gives 255, 16 gives 132);
// more than 8 bits keep their top 8; a mask with gaps is scaled linearly.
std::uint8_t Scale(const MaskChannel& c, std::uint32_t pixel, std::uint8_t none) {
    if (c.max == 0) return none;
    const std::uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits == 0) return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + c.max / 2) / c.max);
    if (c.bits >= 8) return static_cast<std::uint8_t>(v >> (c.bits - 8));
    unsigned r = v << (8 - c.bits);
    for (unsigned s = c.bits; s < 8; s += c.bits) r |= r >> c.bits;
    return static_cast<std::uint8_t>(r);
}

std::int32_t LoadI32LE(const std::uint8_t* b) { return static_cast<std::int32_t>(LoadU32LE(b)); }

int ParseInfo(const std::uint8_t* data, std::size_t size, BmpInfo& info) {
    const std::size_t infoAt = BMP_FILE_HEADER_BYTES;
    if (size < infoAt + 4) {
        SetImageFailureReason("file of %zu bytes, shorter than its headers", size);
        return IMAGE_DECODE_FAILED;
    }
    info.headerBytes = LoadU32LE(data + infoAt);
    const std::uint32_t hb = info.headerBytes;
    if (hb != 12 && hb != 40 && hb != 52 && hb != 56 && hb != 108 && hb != 124) {
        SetImageFailureReason("information header of %u bytes", hb);
        return IMAGE_UNSUPPORTED;
    }
    if (size - infoAt < hb) {
        SetImageFailureReason("information header beyond the file");
        return IMAGE_DECODE_FAILED;
    }
    const std::uint8_t* h = data + infoAt;
    std::int64_t width = 0, height = 0;
    if (hb == 12) {
        width = LoadU16LE(h + 4);
        height = LoadU16LE(h + 6);
        info.bits = LoadU16LE(h + 10);
        info.entryBytes = 3;
    } else {
        width = LoadI32LE(h + 4);
        height = LoadI32LE(h + 8);
        info.bits = LoadU16LE(h + 14);
        info.compression = LoadU32LE(h + 16);
        info.coloursUsed = LoadU32LE(h + 32);
    }
    if (width <= 0 || height == 0 || width > UINT32_MAX || height < -std::int64_t{INT32_MAX}) {
        SetImageFailureReason("image of %lld x %lld", static_cast<long long>(width),
                              static_cast<long long>(height));
        return IMAGE_DECODE_FAILED;
    }
    info.topDown = height < 0;
    info.width = static_cast<std::uint32_t>(width);
    info.height = static_cast<std::uint32_t>(height < 0 ? -height : height);
    info.paletteAt = infoAt + hb;
    const bool fields =
        info.compression == BMP_BITFIELDS || info.compression == BMP_ALPHABITFIELDS;
    if (fields) {
        info.hasMasks = true;
        const unsigned count = info.compression == BMP_ALPHABITFIELDS ? 4 : 3;
        if (hb == 40) {  // the masks follow the header
            if (size - info.paletteAt < count * 4) {
                SetImageFailureReason("colour masks beyond the file");
                return IMAGE_DECODE_FAILED;
            }
            for (unsigned i = 0; i < count; ++i) info.masks[i] = LoadU32LE(data + info.paletteAt + 4 * i);
            info.paletteAt += count * 4;
        } else {
            for (unsigned i = 0; i < 3; ++i) info.masks[i] = LoadU32LE(h + 40 + 4 * i);
            if (hb >= 56) info.masks[3] = LoadU32LE(h + 52);
        }
    }
    return IMAGE_OK;
}

// Checks the bit count against the compression; IMAGE_UNSUPPORTED with a reason when they do not
// go together or the format defines neither.
int CheckVariant(const BmpInfo& info) {
    const unsigned b = info.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
        SetImageFailureReason("unsupported bit depth %u", b);
        return IMAGE_UNSUPPORTED;
    }
    const std::uint32_t c = info.compression;
    const bool ok = c == BMP_RGB || (c == BMP_RLE8 && b == 8) || (c == BMP_RLE4 && b == 4) ||
                    ((c == BMP_BITFIELDS || c == BMP_ALPHABITFIELDS) && (b == 16 || b == 32));
    if (!ok) {
        SetImageFailureReason("compression %u with %u bits per pixel", c, b);
        return IMAGE_UNSUPPORTED;
    }
    return IMAGE_OK;
}

// The palette, packed (256 entries; those the file does not give are black).
int ReadPalette(const std::uint8_t* data, std::size_t size, const BmpInfo& info,
                std::uint32_t palette[256]) {
    std::uint32_t count = info.coloursUsed;
    if (count == 0 || count > (1u << info.bits)) count = 1u << info.bits;
    if (info.paletteAt > size || (size - info.paletteAt) / info.entryBytes < count) {
        SetImageFailureReason("palette of %u colours beyond the file", count);
        return IMAGE_DECODE_FAILED;
    }
    const std::uint8_t* e = data + info.paletteAt;
    for (std::uint32_t i = 0; i < count; ++i, e += info.entryBytes)
        palette[i] = PackColour(e[2], e[1], e[0]);
    return IMAGE_OK;
}

// Output row for file row k (rows are stored from the bottom unless the file is top-down).
std::uint8_t* OutRow(unsigned char* buffer, const BmpInfo& info, int components, std::uint32_t k) {
    const std::uint32_t r = info.topDown ? k : info.height - 1 - k;
    return buffer + std::size_t{r} * info.width * static_cast<std::size_t>(components);
}

void ConvertIndexedRow(const std::uint8_t* src, unsigned bits, const std::uint32_t* palette,
                       std::uint8_t* dst, std::uint32_t width) {
    if (bits == 8) {
        IndicesToRgb(src, palette, dst, width);
        return;
    }
    const unsigned perByte = 8 / bits, mask = (1u << bits) - 1;
    for (std::uint32_t x = 0; x < width; ++x, dst += 3) {
        const unsigned shift = 8 - bits * (x % perByte + 1);
        std::memcpy(dst, &palette[(src[x / perByte] >> shift) & mask], 3);
    }
}

void ConvertMaskedRow(const std::uint8_t* src, unsigned bits, const MaskChannel* channels,
                      bool fourthByteAlpha, std::uint8_t* dst, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x, dst += 4) {
        const std::uint32_t pixel =
            bits == 16 ? LoadU16LE(src + 2 * std::size_t{x}) : LoadU32LE(src + 4 * std::size_t{x});
        for (int c = 0; c < 3; ++c) dst[c] = Scale(channels[c], pixel, 0);
        dst[3] = fourthByteAlpha ? static_cast<std::uint8_t>(pixel >> 24) : Scale(channels[3], pixel, 255);
    }
}

// RLE8 or RLE4 data into `buffer` (zero-filled) at the palette's colours.
void DecodeRle(ByteReader in, const BmpInfo& info, const std::uint32_t* palette,
               unsigned char* buffer) {
    const bool four = info.compression == BMP_RLE4;
    std::uint32_t x = 0, y = 0;
    // Writes one pixel at the cursor; a cursor past the row's end goes on to the next row first.
    auto put = [&](unsigned index) {
        if (x >= info.width) {
            x = 0;
            ++y;
        }
        if (y >= info.height) return false;
        std::memcpy(OutRow(buffer, info, 3, y) + std::size_t{x} * 3, &palette[index], 3);
        ++x;
        return true;
    };
    while (y < info.height) {
        const std::uint8_t* pair = in.Take(2);
        if (pair == nullptr) return;
        const unsigned n = pair[0], v = pair[1];
        if (n > 0) {
            for (unsigned i = 0; i < n; ++i) {
                const unsigned index = !four ? v : (i & 1u) == 0 ? v >> 4 : v & 15u;
                if (!put(index)) return;
            }
        } else if (v == 0) {  // end of line
            x = 0;
            ++y;
        } else if (v == 1) {  // end of bitmap
            return;
        } else if (v == 2) {  // move right and up
            const std::uint8_t* d = in.Take(2);
            if (d == nullptr) return;
            x += d[0];
            y += d[1];
        } else {  // v literal pixels, padded to a 2-byte boundary
            const std::size_t bytes = four ? (v + 1u) / 2u : v;
            const std::uint8_t* lit = in.Take(bytes);
            if (lit == nullptr) return;
            for (unsigned i = 0; i < v; ++i) {
                const unsigned index =
                    !four ? lit[i] : (i & 1u) == 0 ? lit[i / 2] >> 4 : lit[i / 2] & 15u;
                if (!put(index)) return;
            }
            if ((bytes & 1u) != 0 && in.Take(1) == nullptr) return;
        }
    }
}

}  // namespace

int ReadBMPBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits) {
    if (data == nullptr) size = 0;
    BmpInfo info;
    if (const int parsed = ParseInfo(data, size, info)) return parsed;
    width = info.width;
    height = info.height;
    format = 0;
    if (const int checked = CheckVariant(info)) return checked;
    const bool indexed = info.bits <= 8;
    components = info.bits == 16 || info.bits == 32 ? 4 : 3;

    std::uint32_t palette[256] = {};
    if (indexed) {
        if (const int read = ReadPalette(data, size, info, palette)) return read;
    }
    // The pixel data start where the file header says; a 0 there means right after the palette.
    std::size_t dataAt = LoadU32LE(data + 10);
    if (dataAt == 0) {
        dataAt = info.paletteAt + (indexed ? (std::size_t{1} << info.bits) * info.entryBytes : 0);
    }
    if (dataAt > size) {
        SetImageFailureReason("pixel data offset %zu beyond the file of %zu bytes", dataAt, size);
        return IMAGE_DECODE_FAILED;
    }
    ByteReader in(data + dataAt, size - dataAt);

    unsigned char* buffer = nullptr;
    const bool rle = info.compression == BMP_RLE8 || info.compression == BMP_RLE4;
    if (const int made = NewPlainBuffer(width, height, components, limits, rle, buffer)) return made;
    if (rle) {
        DecodeRle(in, info, palette, buffer);
        pixels = buffer;
        return IMAGE_OK;
    }

    const std::size_t rowBytes = (std::size_t{width} * info.bits + 7) / 8;
    const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
    const std::uint64_t needed = std::uint64_t{stride} * (height - 1) + rowBytes;
    if (in.left < needed) {
        SetImageFailureReason("pixel data cut short: %zu of %llu bytes", in.left,
                              static_cast<unsigned long long>(needed));
        std::free(buffer);
        return IMAGE_DECODE_FAILED;
    }

    MaskChannel channels[4];
    bool fourthByteAlpha = false;
    if (info.bits == 16 || info.bits == 32) {
        std::uint32_t masks[4] = {info.masks[0], info.masks[1], info.masks[2], info.masks[3]};
        if (!info.hasMasks && info.bits == 16) {
            masks[0] = 0x7C00u, masks[1] = 0x03E0u, masks[2] = 0x001Fu, masks[3] = 0;
        } else if (!info.hasMasks) {
            masks[0] = 0x00FF0000u, masks[1] = 0x0000FF00u, masks[2] = 0x000000FFu, masks[3] = 0;
            // The fourth byte is alpha unless it is 0 everywhere (then it was left unused).
            for (std::uint32_t k = 0; k < height && !fourthByteAlpha; ++k) {
                const std::uint8_t* row = in.p + k * stride;
                for (std::uint32_t xx = 0; xx < width; ++xx) {
                    if (row[4 * std::size_t{xx} + 3] != 0) {
                        fourthByteAlpha = true;
                        break;
                    }
                }
            }
        }
        for (int c = 0; c < 4; ++c) channels[c] = MakeChannel(masks[c]);
    }

    for (std::uint32_t k = 0; k < height; ++k) {
        const std::uint8_t* src = in.p + k * stride;
        std::uint8_t* dst = OutRow(buffer, info, components, k);
        if (indexed) {
            ConvertIndexedRow(src, info.bits, palette, dst, width);
        } else if (info.bits == 24) {
            BgrToRgb(src, dst, width);
        } else {
            ConvertMaskedRow(src, info.bits, channels, fourthByteAlpha, dst, width);
        }
    }
    pixels = buffer;
    return IMAGE_OK;
}

int ReadBMP(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    FileBytes bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    return ReadBMPBytes(bytes.data.get(), bytes.size, pixels, width, height, components, format);
}
