// DDS encoding with libsquish (see dds_writer.h).
#include "tools/texgen/dds_writer.h"

#include <squish.h>

#include <cstring>

namespace texgen {

namespace {

constexpr std::uint32_t DDS_HEADER_SIZE = 124;
constexpr std::uint32_t DDS_PIXEL_FORMAT_SIZE = 32;
constexpr std::uint32_t DDSD_CAPS = 0x1;
constexpr std::uint32_t DDSD_HEIGHT = 0x2;
constexpr std::uint32_t DDSD_WIDTH = 0x4;
constexpr std::uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr std::uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr std::uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr std::uint32_t DDPF_FOURCC = 0x4;
constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr std::uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr std::uint32_t DDSCAPS_MIPMAP = 0x400000;

// n & (n - 1) clears the lowest set bit, so only a single-bit value gives 0: 8 & 7 is 0, but 6 & 5
// is 4. The n > 0 test is needed because 0 would pass the bit test too.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Writes the value lowest byte first by shifting, so the file's byte order does not depend on the
// host. The four bytes at offset must already exist in out.
void PutWord(std::vector<std::uint8_t>& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Compresses one level; blocks that reach past a side smaller than 4 mask the missing pixels.
void CompressLevel(const std::vector<std::uint8_t>& rgba, int width, int height, int flags,
                   int blockBytes, std::vector<std::uint8_t>& out) {
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4) {
            // Zeroed so that pixels outside the level, which the mask excludes, still have defined
            // values.
            std::uint8_t block[64] = {};
            int mask = 0;
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    // In a 2 x 1 level only x = 0 and 1 in row 0 get past this, giving mask 3.
                    if (bx + x >= width || by + y >= height) continue;
                    mask |= 1 << (y * 4 + x);
                    const std::size_t source =
                        (static_cast<std::size_t>(by + y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(bx + x)) *
                        4;
                    std::memcpy(block + (y * 4 + x) * 4, &rgba[source], 4);
                }
            }
            // The offset is taken before the resize and the pointer after it, because growing the
            // vector may move its storage.
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(blockBytes));
            squish::CompressMasked(block, mask, &out[at], flags);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> HalveRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = width > 1 ? width / 2 : 1;
    const int h = height > 1 ? height / 2 : 1;
    // A step of 0 on a side of 1 reads the same pixel twice instead of running past the edge. The
    // sum still has four terms, so one divisor serves both cases: a 2 x 1 source gives (a + b + a
    // + b) / 4.
    const int stepX = width > 1 ? 1 : 0;
    const int stepY = height > 1 ? 1 : 0;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int x0 = x * (1 + stepX);
            const int y0 = y * (1 + stepY);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<int>(
                        rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(px)) *
                                 4 +
                             static_cast<std::size_t>(c)]);
                };
                // Added as int, since four channels can reach 1020. Adding 2 before the division
                // rounds to nearest: a sum of 6 gives 2, and 1020 gives 255, which still fits a
                // byte.
                const int sum = at(x0, y0) + at(x0 + stepX, y0) + at(x0, y0 + stepY) +
                                at(x0 + stepX, y0 + stepY);
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodeDds(const std::vector<std::uint8_t>& rgba, int width, int height,
                                    DdsKind kind) {
    // The signs are checked before the sides are cast to unsigned for the size test. The limit of
    // 32768 also keeps the level-0 byte size within 32 bits: 8192 x 8192 blocks of 16 bytes is
    // 2^30.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > 32768 || height > 32768 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    const bool dxt1 = kind == DdsKind::Dxt1;
    // Must match the format chosen in flags, because it is the room CompressLevel reserves for
    // each block that squish writes.
    const int blockBytes = dxt1 ? 8 : 16;
    const int flags = (dxt1 ? squish::kDxt1 : squish::kDxt5) | squish::kColourIterativeClusterFit;

    std::uint32_t levels = 1;
    // Steps the sides exactly as the encoding loop below does, so the count in the header matches
    // the levels written. 8 x 2 goes through 4 x 1 and 2 x 1 to 1 x 1, which makes 4 levels; 1 x 1
    // makes 1.
    for (int w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
        ++levels;
    }
    // Zero filled, so header fields not set below stay 0. Offsets count from the start of the file
    // and therefore include the 4 signature bytes.
    std::vector<std::uint8_t> out(4 + DDS_HEADER_SIZE, 0);
    std::memcpy(out.data(), "DDS ", 4);
    PutWord(out, 4, DDS_HEADER_SIZE);
    PutWord(out, 8,
            DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT |
                DDSD_LINEARSIZE);
    PutWord(out, 12, static_cast<std::uint32_t>(height));
    PutWord(out, 16, static_cast<std::uint32_t>(width));
    // Sides are rounded up to whole blocks, so a 2 x 2 image still counts one. 256 x 256 in DXT1
    // gives 64 * 64 * 8 = 32768.
    PutWord(out, 20,
            static_cast<std::uint32_t>((width + 3) / 4) *
                static_cast<std::uint32_t>((height + 3) / 4) *
                static_cast<std::uint32_t>(blockBytes));
    PutWord(out, 28, levels);
    PutWord(out, 76, DDS_PIXEL_FORMAT_SIZE);
    PutWord(out, 80, DDPF_FOURCC);
    std::memcpy(&out[84], dxt1 ? "DXT1" : "DXT5", 4);
    PutWord(out, 108, DDSCAPS_TEXTURE | DDSCAPS_COMPLEX | DDSCAPS_MIPMAP);

    std::vector<std::uint8_t> level = rgba;
    int w = width;
    int h = height;
    for (std::uint32_t i = 0; i < levels; ++i) {
        CompressLevel(level, w, h, flags, blockBytes, out);
        // The last level has no successor. HalveRgba needs the size of the level it reads, so w
        // and h change only after the call.
        if (i + 1 < levels) {
            level = HalveRgba(level, w, h);
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
    }
    return out;
}

}  // namespace texgen
