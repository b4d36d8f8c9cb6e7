// Small TGA, PCX and BMP files built in code for the reader tests: every header field can be set,
// so a test can break any of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/readers.h"
#include "tests/image/test_read_support.h"

namespace readtest {

inline void PutU16LE(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A TGA: the 18-byte header, the image ID, the colour map and the pixel data as given.
struct TgaFixture {
    std::uint8_t type = 2;
    std::uint16_t width = 1, height = 1;
    std::uint8_t depth = 24;
    std::uint8_t descriptor = 0;
    std::uint16_t firstEntry = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t entryBits = 0;
    Bytes id;
    Bytes map;   // colour-map entries as stored
    Bytes data;  // pixel data (or packets) as stored
    Bytes Encode() const {
        Bytes out;
        out.push_back(static_cast<std::uint8_t>(id.size()));
        out.push_back(mapLength > 0 ? 1 : 0);
        out.push_back(type);
        PutU16LE(out, firstEntry);
        PutU16LE(out, mapLength);
        out.push_back(entryBits);
        PutU16LE(out, 0);
        PutU16LE(out, 0);
        PutU16LE(out, width);
        PutU16LE(out, height);
        out.push_back(depth);
        out.push_back(descriptor);
        Append(out, id);
        Append(out, map);
        Append(out, data);
        return out;
    }
};

// A PCX: the 128-byte header, the run-length data as given and, when set, the 256-colour palette
// after a 0x0C marker.
struct PcxFixture {
    std::uint8_t bits = 8;
    std::uint8_t planes = 1;
    std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::uint16_t lineBytes = 1;
    Bytes headerPalette;  // 16 x 3 bytes at offset 16
    Bytes data;
    Bytes palette;  // 768 bytes, or empty
    Bytes Encode() const {
        Bytes out(128, 0);
        out[0] = 10;
        out[1] = 5;
        out[2] = 1;
        out[3] = bits;
        auto put = [&out](std::size_t at, std::uint16_t v) {
            out[at] = static_cast<std::uint8_t>(v);
            out[at + 1] = static_cast<std::uint8_t>(v >> 8);
        };
        put(4, xMin);
        put(6, yMin);
        put(8, xMax);
        put(10, yMax);
        for (std::size_t i = 0; i < headerPalette.size() && i < 48; ++i) out[16 + i] = headerPalette[i];
        out[65] = planes;
        put(66, lineBytes);
        put(68, 1);
        Append(out, data);
        if (!palette.empty()) {
            out.push_back(0x0C);
            Append(out, palette);
        }
        return out;
    }
};

// A BMP: the file header, an information header of `headerBytes` (12, 40, 52, 56, 108, 124 or
// anything else), masks after a 40-byte header when `masksAfterHeader`, the palette entries as
// stored, `gap` bytes, then the pixel data. `dataOffset` overrides the file header's offset.
struct BmpFixture {
    std::uint32_t headerBytes = 40;
    std::int32_t width = 1, height = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool masksAfterHeader = false;
    Bytes palette;
    std::size_t gap = 0;
    Bytes data;
    std::int64_t dataOffset = -1;
    Bytes Encode() const {
        Bytes info;
        PutU32LE(info, headerBytes);
        if (headerBytes == 12) {
            PutU16LE(info, static_cast<std::uint32_t>(width));
            PutU16LE(info, static_cast<std::uint32_t>(height));
            PutU16LE(info, 1);
            PutU16LE(info, bits);
        } else {
            PutU32LE(info, static_cast<std::uint32_t>(width));
            PutU32LE(info, static_cast<std::uint32_t>(height));
            PutU16LE(info, 1);
            PutU16LE(info, bits);
            PutU32LE(info, compression);
            PutU32LE(info, static_cast<std::uint32_t>(data.size()));
            PutU32LE(info, 2835);
            PutU32LE(info, 2835);
            PutU32LE(info, coloursUsed);
            PutU32LE(info, 0);
            for (int i = 0; i < 4; ++i) PutU32LE(info, masks[i]);  // only as far as the header goes
            info.resize(headerBytes, 0);
            if (masksAfterHeader) {
                for (int i = 0; i < (compression == 6 ? 4 : 3); ++i) PutU32LE(info, masks[i]);
            }
        }
        const std::size_t offset = 14 + info.size() + palette.size() + gap;
        Bytes out = {'B', 'M'};
        PutU32LE(out, static_cast<std::uint32_t>(offset + data.size()));
        PutU32LE(out, 0);
        PutU32LE(out, dataOffset >= 0 ? static_cast<std::uint32_t>(dataOffset)
                                      : static_cast<std::uint32_t>(offset));
        Append(out, info);
        Append(out, palette);
        out.resize(out.size() + gap, 0xEE);
        Append(out, data);
        return out;
    }
};

using BytesReader = int (*)(const std::uint8_t*, std::size_t, unsigned char*&, std::uint32_t&,
                            std::uint32_t&, std::int32_t&, std::uint32_t&, const ReadLimits&);

inline int DecodeWith(BytesReader reader, const Bytes& file, OwnedImage& image,
                      const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS) {
    return reader(file.data(), file.size(), image.pixels, image.width, image.height,
                  image.components, image.format, limits);
}

}  // namespace readtest
