// BC4 and BC5 blocks (see bc45.h).
#include "image/bc45.h"

#include <cstddef>

namespace {

// The sixteen values of one BC4 block, row by row.
void DecodeChannelBlock(const unsigned char* block, unsigned char (&out)[16]) {
    const unsigned v0 = block[0];
    const unsigned v1 = block[1];
    unsigned char table[8];
    table[0] = static_cast<unsigned char>(v0);
    table[1] = static_cast<unsigned char>(v1);
    if (v0 > v1) {
        for (unsigned i = 2; i < 8; ++i)
            table[i] = static_cast<unsigned char>(((8 - i) * v0 + (i - 1) * v1 + 3) / 7);
    } else {
        for (unsigned i = 2; i < 6; ++i)
            table[i] = static_cast<unsigned char>(((6 - i) * v0 + (i - 1) * v1 + 2) / 5);
        table[6] = 0;
        table[7] = 255;
    }
    std::uint64_t bits = 0;
    for (int b = 0; b < 6; ++b) bits |= std::uint64_t{block[2 + b]} << (8 * b);
    for (int n = 0; n < 16; ++n) out[n] = table[(bits >> (3 * n)) & 7];
}

// Walks the blocks of a level: `channels` BC4 blocks of 8 bytes each per 4 x 4 block, written to
// pixels of `stride` bytes (the channels first, the rest left to the caller).
void DecodeLevel(unsigned char* destination, const unsigned char* source, std::uint32_t width,
                 std::uint32_t height, int channels, std::size_t pixelBytes) {
    const std::size_t rowBytes = std::size_t{width} * pixelBytes;
    for (std::uint32_t by = 0; by < height; by += 4) {
        for (std::uint32_t bx = 0; bx < width; bx += 4) {
            for (int c = 0; c < channels; ++c, source += 8) {
                unsigned char values[16];
                DecodeChannelBlock(source, values);
                for (std::uint32_t y = 0; y < 4 && by + y < height; ++y) {
                    unsigned char* row = destination + (by + y) * rowBytes;
                    for (std::uint32_t x = 0; x < 4 && bx + x < width; ++x) {
                        row[(bx + x) * pixelBytes + static_cast<std::size_t>(c)] =
                            values[y * 4 + x];
                    }
                }
            }
        }
    }
}

}  // namespace

void DecodeBC4Level(unsigned char* destination, const unsigned char* source, std::uint32_t width,
                    std::uint32_t height) {
    DecodeLevel(destination, source, width, height, 1, 1);
}

void DecodeBC5Level(unsigned char* destination, const unsigned char* source, std::uint32_t width,
                    std::uint32_t height) {
    const std::size_t count = std::size_t{width} * height;
    for (std::size_t i = 0; i < count; ++i) destination[i * 3 + 2] = 0;
    DecodeLevel(destination, source, width, height, 2, 3);
}
