// Software decoding of S3TC block data (see dxt.h).
//
// One 4 x 4 block at a time: the four colours (and for DXT5 the eight alpha values) are worked
// out once per block, then each row of four pixels is written straight into the level with one
// table look-up per pixel. The decoder is instantiated per kind and channel count, so the inner
// loops carry no tests of either. Whole blocks write into the level directly; the few blocks that
// stick out at the right or bottom edge decode into a small scratch block first and copy the part
// that exists.
#include "image/dxt.h"

#include <cstdlib>
#include <cstring>

#include "image/image.h"
#include "image/mipmap.h"

namespace {

// The loaders build their values byte by byte, so block data may start at any address and reads
// the same on any host.
inline std::uint32_t Load16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

// Reads exactly six bytes: from block + 2 that is the index part of a DXT5 alpha block, ending
// just before the colour half.
inline std::uint64_t Load48(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 5; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

inline std::uint64_t Load64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The four colours of a colour block as R, G, B, A bytes.
inline void ColourPalette(const unsigned char* block, bool alwaysFour, unsigned char pal[4][4]) {
    const std::uint32_t c0 = Load16(block);
    const std::uint32_t c1 = Load16(block + 2);
    const std::uint32_t r0 = (c0 >> 11) << 3, g0 = ((c0 >> 5) & 63) << 2, b0 = (c0 & 31) << 3;
    const std::uint32_t r1 = (c1 >> 11) << 3, g1 = ((c1 >> 5) & 63) << 2, b1 = (c1 & 31) << 3;
    pal[0][0] = static_cast<unsigned char>(r0);
    pal[0][1] = static_cast<unsigned char>(g0);
    pal[0][2] = static_cast<unsigned char>(b0);
    pal[0][3] = 255;
    pal[1][0] = static_cast<unsigned char>(r1);
    pal[1][1] = static_cast<unsigned char>(g1);
    pal[1][2] = static_cast<unsigned char>(b1);
    pal[1][3] = 255;
    // The raw 16-bit words are compared, not the widened channels, and equal words select the
    // three-colour branch. DXT3 and DXT5 ignore the order of the two.
    if (alwaysFour || c0 > c1) {
        // The + 1 rounds the third to the nearest value: with r0 = 248 and r1 = 0 this gives 497 /
        // 3 = 165, and colour 3 below gets 249 / 3 = 83.
        pal[2][0] = static_cast<unsigned char>((2 * r0 + r1 + 1) / 3);
        pal[2][1] = static_cast<unsigned char>((2 * g0 + g1 + 1) / 3);
        pal[2][2] = static_cast<unsigned char>((2 * b0 + b1 + 1) / 3);
        pal[2][3] = 255;
        pal[3][0] = static_cast<unsigned char>((r0 + 2 * r1 + 1) / 3);
        pal[3][1] = static_cast<unsigned char>((g0 + 2 * g1 + 1) / 3);
        pal[3][2] = static_cast<unsigned char>((b0 + 2 * b1 + 1) / 3);
        pal[3][3] = 255;
    } else {
        pal[2][0] = static_cast<unsigned char>((r0 + r1 + 1) / 2);
        pal[2][1] = static_cast<unsigned char>((g0 + g1 + 1) / 2);
        pal[2][2] = static_cast<unsigned char>((b0 + b1 + 1) / 2);
        pal[2][3] = 255;
        std::memset(pal[3], 0, 4);  // black, and transparent where alpha is written
    }
}

// The eight alpha values of a DXT5 alpha block.
inline void AlphaTable(const unsigned char* block, unsigned char table[8]) {
    const std::uint32_t a0 = block[0];
    const std::uint32_t a1 = block[1];
    table[0] = static_cast<unsigned char>(a0);
    table[1] = static_cast<unsigned char>(a1);
    // Equal end points fall into the else branch. The quotients in both branches are cut, not
    // rounded: a0 = 255, a1 = 0 gives 218 for i = 2 and 36 for i = 7, while a0 = 0, a1 = 255 gives
    // 51, 102, 153, 204 and then 0 and 255.
    if (a0 > a1) {
        for (std::uint32_t i = 2; i < 8; ++i) {
            table[i] = static_cast<unsigned char>(((8 - i) * a0 + (i - 1) * a1) / 7);
        }
    } else {
        for (std::uint32_t i = 2; i < 6; ++i) {
            table[i] = static_cast<unsigned char>(((6 - i) * a0 + (i - 1) * a1) / 5);
        }
        table[6] = 0;
        table[7] = 255;
    }
}

// Decodes one whole block into four rows of four pixels at `dst`, rows `stride` bytes apart.
template <std::uint32_t Kind, int C>
inline void DecodeBlock(const unsigned char* block, unsigned char* dst, std::size_t stride) {
    // In DXT3 and DXT5 blocks the alpha data fills the first 8 bytes and the colour block the last
    // 8.
    const unsigned char* colour = Kind == IMAGE_DXT1 ? block : block + 8;
    unsigned char pal[4][4];
    ColourPalette(colour, Kind != IMAGE_DXT1, pal);
    if (C == 3) {
        for (int row = 0; row < 4; ++row, dst += stride) {
            const unsigned bits = colour[4 + row];
            // Overlapping 4-byte stores, the last one 3 bytes so as not to touch the next pixel.
            std::memcpy(dst, pal[bits & 3], 4);
            // The stores must run from left to right: the fourth byte of each one is the palette's
            // alpha and lands on the next pixel's red, which the following store then overwrites.
            std::memcpy(dst + 3, pal[(bits >> 2) & 3], 4);
            std::memcpy(dst + 6, pal[(bits >> 4) & 3], 4);
            std::memcpy(dst + 9, pal[bits >> 6], 3);
        }
        return;
    }
    if (Kind == IMAGE_DXT1) {
        for (int row = 0; row < 4; ++row, dst += stride) {
            const unsigned bits = colour[4 + row];
            std::memcpy(dst, pal[bits & 3], 4);
            std::memcpy(dst + 4, pal[(bits >> 2) & 3], 4);
            std::memcpy(dst + 8, pal[(bits >> 4) & 3], 4);
            std::memcpy(dst + 12, pal[bits >> 6], 4);
        }
        return;
    }
    // All sixteen alpha values are unpacked before any pixel is written, numbered row by row, so
    // pixel 5 is row 1, column 1.
    unsigned char alpha[16];
    if (Kind == IMAGE_DXT3) {
        const std::uint64_t bits = Load64(block);
        for (int n = 0; n < 16; ++n)
            alpha[n] = static_cast<unsigned char>(((bits >> (4 * n)) & 15) << 4);
    } else {
        unsigned char table[8];
        AlphaTable(block, table);
        const std::uint64_t bits = Load48(block + 2);
        // Three-bit indices cross byte boundaries (pixel 2 uses bits 6 to 8), which is why the six
        // bytes are joined into one number first.
        for (int n = 0; n < 16; ++n) alpha[n] = table[(bits >> (3 * n)) & 7];
    }
    for (int row = 0; row < 4; ++row, dst += stride) {
        const unsigned bits = colour[4 + row];
        const unsigned char* a = alpha + 4 * row;
        for (int i = 0; i < 4; ++i) {
            std::memcpy(dst + 4 * i, pal[(bits >> (2 * i)) & 3], 4);
            // Has to come after the copy above, which leaves the palette's 255 in the alpha byte.
            dst[4 * i + 3] = a[i];
        }
    }
}

// A block of which only `columns` x `rows` pixels lie inside the level.
template <std::uint32_t Kind, int C>
void DecodePartialBlock(const unsigned char* block, unsigned char* dst, std::size_t stride,
                        std::size_t columns, std::size_t rows) {
    // Holds a full block with its rows packed 4 * C bytes apart, so DecodeBlock can write all
    // sixteen pixels without touching memory outside the level.
    unsigned char scratch[16 * C];
    DecodeBlock<Kind, C>(block, scratch, 4 * C);
    for (std::size_t row = 0; row < rows; ++row) {
        std::memcpy(dst + row * stride, scratch + row * 4 * C, columns * C);
    }
}

// Walks the level's blocks in file order, left to right and top to bottom, reading each one even
// if only part of it is visible. Kind and C are fixed at compile time, so the branches on them in
// DecodeBlock cost nothing per pixel.
template <std::uint32_t Kind, int C>
void DecodeLevelT(unsigned char* dst, const unsigned char*& src, std::uint32_t width,
                  std::uint32_t height) {
    constexpr std::size_t kBlock = Kind == IMAGE_DXT1 ? 8 : 16;
    const std::size_t stride = static_cast<std::size_t>(width) * C;
    const std::size_t wholeColumns = width / 4;
    const std::size_t restColumns = width % 4;
    // Widened before the + 3, so a height close to the 32-bit limit does not wrap to a tiny row
    // count.
    const std::size_t blockRows = (static_cast<std::size_t>(height) + 3) / 4;
    const unsigned char* p = src;
    for (std::size_t by = 0; by < blockRows; ++by) {
        unsigned char* row = dst + by * 4 * stride;
        // by * 4 stays below height for each block row, so the subtraction cannot wrap. A height
        // of 10 gives 4, 4 and 2 rows.
        const std::size_t rows = height - by * 4 >= 4 ? 4 : height - by * 4;
        if (rows == 4) {
            for (std::size_t bx = 0; bx < wholeColumns; ++bx, p += kBlock) {
                DecodeBlock<Kind, C>(p, row + bx * 4 * C, stride);
            }
        } else {
            // In a short last row even the full-width blocks go through the scratch block, since a
            // direct decode would write below the level's last pixel row.
            for (std::size_t bx = 0; bx < wholeColumns; ++bx, p += kBlock) {
                DecodePartialBlock<Kind, C>(p, row + bx * 4 * C, stride, 4, rows);
            }
        }
        // A width of 10 has two whole blocks per row and a third that supplies 2 columns.
        if (restColumns != 0) {
            DecodePartialBlock<Kind, C>(p, row + wholeColumns * 4 * C, stride, restColumns, rows);
            p += kBlock;
        }
    }
    // Hands the position after the last block back through the reference; DecompressDXT relies on
    // it to find the next level.
    src = p;
}

}  // namespace

std::size_t DxtBlockBytes(std::uint32_t kind) {
    switch (kind) {
        case IMAGE_DXT1:
            return 8;
        case IMAGE_DXT3:
        case IMAGE_DXT5:
            return 16;
        default:
            return 0;
    }
}

std::size_t DxtLevelBytes(std::uint32_t width, std::uint32_t height, std::uint32_t kind) {
    const std::size_t block = DxtBlockBytes(kind);
    if (block == 0 || width == 0 || height == 0) return 0;
    const std::size_t columns = (static_cast<std::size_t>(width) + 3) / 4;
    const std::size_t rows = (static_cast<std::size_t>(height) + 3) / 4;
    std::size_t blocks = 0;
    std::size_t bytes = 0;
    // Both products are checked, and an overflow gives the same 0 as a bad kind or a zero side, so
    // callers need a single test.
    if (__builtin_mul_overflow(columns, rows, &blocks) ||
        __builtin_mul_overflow(blocks, block, &bytes)) {
        return 0;
    }
    return bytes;
}

std::size_t DxtDataBytes(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    const std::uint32_t kind = ImageKind(format);
    // A 0 here keeps the loop below from running, so it is also the result. The loop starts at
    // level 1 because level 0 is already counted.
    std::size_t total = DxtLevelBytes(width, height, kind);
    const std::uint32_t levels = HeldLevelCount(width, height, format);
    std::uint32_t w = width, h = height;
    for (std::uint32_t level = 1; total != 0 && level < levels; ++level) {
        w = MipLevelSide(w);
        h = MipLevelSide(h);
        if (__builtin_add_overflow(total, DxtLevelBytes(w, h, kind), &total)) return 0;
    }
    return total;
}

int DecodeDXTLevel(unsigned char* destination, const unsigned char*& source, std::uint32_t width,
                   std::uint32_t height, std::int32_t components, std::uint32_t kind) {
    if (destination == nullptr || source == nullptr || (components != 3 && components != 4)) {
        return IMAGE_BAD_ARGUMENT;
    }
    // Rejects kinds that are not compressed before the switch, so its default case is reached by
    // IMAGE_DXT5 alone.
    if (DxtLevelBytes(width, height, kind) == 0 ||
        PlainImageBytes(width, height, components) == 0) {
        return IMAGE_BAD_ARGUMENT;
    }
    const bool rgba = components == 4;
    switch (kind) {
        case IMAGE_DXT1:
            rgba ? DecodeLevelT<IMAGE_DXT1, 4>(destination, source, width, height)
                 : DecodeLevelT<IMAGE_DXT1, 3>(destination, source, width, height);
            break;
        case IMAGE_DXT3:
            rgba ? DecodeLevelT<IMAGE_DXT3, 4>(destination, source, width, height)
                 : DecodeLevelT<IMAGE_DXT3, 3>(destination, source, width, height);
            break;
        default:
            rgba ? DecodeLevelT<IMAGE_DXT5, 4>(destination, source, width, height)
                 : DecodeLevelT<IMAGE_DXT5, 3>(destination, source, width, height);
            break;
    }
    return IMAGE_OK;
}

int DecompressDXT(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, std::uint32_t& format, std::size_t dataBytes) {
    const std::uint32_t kind = ImageKind(format);
    if (pixels == nullptr || (components != 3 && components != 4)) return IMAGE_BAD_ARGUMENT;
    const std::size_t level0 = DxtLevelBytes(width, height, kind);
    if (level0 == 0 || dataBytes < level0) return IMAGE_BAD_ARGUMENT;
    std::uint32_t levels = HeldLevelCount(width, height, format);
    if (levels > 1) {
        const std::size_t need = DxtDataBytes(width, height, format);
        // With one level the loop below does not run and the format written at the end no longer
        // claims the chain.
        if (need == 0 || dataBytes < need) levels = 1;  // never read past the buffer
    }
    const std::size_t outBytes = MipChainSize(width, height, components);
    if (outBytes == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = static_cast<unsigned char*>(std::malloc(outBytes));
    // Up to this point no argument has been modified, so each early return leaves the caller's
    // image as it was.
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;

    const unsigned char* src = pixels;
    unsigned char* dst = out;
    std::uint32_t w = width;
    std::uint32_t h = height;
    DecodeDXTLevel(dst, src, w, h, components, kind);
    for (std::uint32_t level = 1; level < levels; ++level) {
        // DecodeDXTLevel advances src but takes dst by value, so dst is moved here, by the size of
        // the level just written and therefore before w and h change.
        dst += PlainImageBytes(w, h, components);
        w = MipLevelSide(w);
        h = MipLevelSide(h);
        DecodeDXTLevel(dst, src, w, h, components, kind);
    }

    // src points into the old buffer, so it can go only after the last level is decoded. It must
    // come from malloc, and the caller then owns the new one on the same terms.
    std::free(pixels);
    pixels = out;
    // Reads the old format, so it has to precede the assignment below. The chain bit survives only
    // if the full number of levels was decoded.
    const bool whole = (format & IMAGE_HAS_MIPMAPS) != 0 && levels == MipLevelCount(width, height);
    format = whole ? IMAGE_HAS_MIPMAPS : WithPartialLevels(IMAGE_PLAIN, levels);
    return IMAGE_OK;
}

int DecompressDXT(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, std::uint32_t& format) {
    const std::size_t level0 = DxtLevelBytes(width, height, ImageKind(format));
    const std::size_t all = DxtDataBytes(width, height, format);
    // If the chain's total overflows to 0, level 0's size is passed instead; the other overload
    // then gets 0 for the chain too and decodes level 0 alone.
    return DecompressDXT(pixels, width, height, components, format, all != 0 ? all : level0);
}
