// DDS files built field by field for the reader tests: any pixel-format flags, masks and FourCC,
// cube and volume flags, and the DX10 extension.
#pragma once

#include <cstdint>
#include <vector>

namespace ddstest {

using Bytes = std::vector<std::uint8_t>;

// Pixel-format flags as the file stores them.
constexpr std::uint32_t ALPHAPIXELS = 0x1, ALPHA = 0x2, FOURCC = 0x4, RGB = 0x40, YUV = 0x200,
                        LUMINANCE = 0x20000, BUMPDUDV = 0x80000;

// Packs the characters with the first in the low byte, so "DXT1" gives 0x31545844. The array
// reference of size 5 admits only four characters plus the terminator, and the casts keep a
// negative char from spreading its sign bits.
inline std::uint32_t Code(const char (&code)[5]) {
    return std::uint32_t{static_cast<std::uint8_t>(code[0])} |
           std::uint32_t{static_cast<std::uint8_t>(code[1])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(code[2])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(code[3])} << 24;
}

// The defaults describe a 4 x 4 image with one level. A test starts from a factory, chains Size
// and Data, then calls Encode.
struct DdsFile {
    std::uint32_t width = 4, height = 4, depth = 0, mipMapCount = 1;
    std::uint32_t flags = 0, fourCC = 0, bitCount = 0;
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
    std::uint32_t caps2 = 0;
    bool dx10 = false;
    std::uint32_t dxgi = 0, dimension = 3, miscFlag = 0, arraySize = 1;
    Bytes data;

    static DdsFile Masked(std::uint32_t flags, std::uint32_t bits, std::uint32_t r,
                          std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        DdsFile f;
        f.flags = flags;
        f.bitCount = bits;
        f.red = r;
        f.green = g;
        f.blue = b;
        f.alpha = a;
        return f;
    }
    static DdsFile FourCC(const char (&code)[5]) {
        DdsFile f;
        f.flags = FOURCC;
        f.fourCC = Code(code);
        return f;
    }
    // Starts from FourCC so that the flag and code announce the extension; dx10 then makes Encode
    // write it.
    static DdsFile Dx10(std::uint32_t dxgiFormat) {
        DdsFile f = FourCC("DX10");
        f.dx10 = true;
        f.dxgi = dxgiFormat;
        return f;
    }
    DdsFile& Size(std::uint32_t w, std::uint32_t h, std::uint32_t mips = 1) {
        width = w;
        height = h;
        mipMapCount = mips;
        return *this;
    }
    DdsFile& Data(const Bytes& bytes) {
        data = bytes;
        return *this;
    }

    // Writes the fields as they stand and does not compare data with the sizes, so inconsistent
    // files can be built too.
    Bytes Encode() const {
        Bytes out = {'D', 'D', 'S', ' '};
        auto put = [&out](std::uint32_t v) {
            // Low byte first, whatever the byte order of the host.
            for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(v >> s));
        };
        // The header size leaves out the four magic bytes, so the header ends at byte 128.
        put(124);
        // The mipmap and depth bits are set only for more than one level or slice.
        put(0x1007 | (mipMapCount > 1 ? 0x20000u : 0u) | (depth > 1 ? 0x800000u : 0u));
        put(height);
        put(width);
        put(0);
        put(depth);
        put(mipMapCount);
        for (int i = 0; i < 11; ++i) put(0);
        // Size of the pixel-format block: eight 32-bit words, this one included.
        put(32);
        put(flags);
        put(fourCC);
        put(bitCount);
        put(red);
        put(green);
        put(blue);
        put(alpha);
        put(0x1000);
        put(caps2);
        put(0);
        put(0);
        put(0);
        // Five more words, which move the data from byte 128 to byte 148.
        if (dx10) {
            put(dxgi);
            put(dimension);
            put(miscFlag);
            put(arraySize);
            put(0);
        }
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// A one-channel (BC4) block: value0, value1 and texel n's 3-bit index[n].
inline Bytes ChannelBlock(std::uint8_t v0, std::uint8_t v1, const std::uint8_t (&index)[16]) {
    // Two end values and 16 x 3 = 48 index bits make 8 bytes. Texel 5 takes bits 15 to 17; the
    // mask with 7 keeps a larger index out of its neighbour's bits.
    Bytes b{v0, v1};
    std::uint64_t bits = 0;
    for (int n = 0; n < 16; ++n) bits |= static_cast<std::uint64_t>(index[n] & 7) << (3 * n);
    for (int i = 0; i < 6; ++i) b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return b;
}

}  // namespace ddstest
