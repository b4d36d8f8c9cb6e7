// ReadTGA: uncompressed and run-length encoded TGA files (readers.h has the contract).
//
// The 18-byte header gives the ID length (0), image type (2: 1 colour-mapped, 2 true colour,
// 3 grey; bit 3 run-length encoded), colour-map first entry (3), length (5) and entry size (7),
// width (12), height (14), pixel depth (16) and descriptor (17, low 4 bits: attribute bits per
// pixel). The image ID and the colour map follow, then the pixels, rows from the bottom up. The
// origin bits of the descriptor are not read: every file is delivered as if stored bottom-up.
//
// What is delivered:
//   8-bit colour-mapped    RGB from 15/16-, 24-bit map entries; RGBA from 32-bit entries. An
//                          index outside the map gives black.
//   8-bit grey (type 3)    RGB with R = G = B;  16-bit grey (type 3): RGBA, grey and alpha.
//   15/16-bit              RGBA; channels are the 5-bit values shifted up by 3 (31 gives 248).
//                          Bit 15 is alpha (255 or 0) when the descriptor declares an attribute
//                          bit, otherwise every pixel is opaque.
//   24-bit, 32-bit         RGB, RGBA.
// A run-length stream that ends before the image is full leaves the rest black (zero); packets
// that run past the image's end are cut there.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/plain_buffer.h"
#include "image/readers.h"

namespace {

constexpr std::size_t TGA_HEADER_BYTES = 18;

enum class TgaPixels { Indexed, Grey, GreyAlpha, Rgb15, Rgb16, Bgr24, Bgra32 };

struct TgaHeader {
    std::uint8_t idLength;
    std::uint8_t kind;  // image type without the run-length bit
    bool rle;
    std::uint16_t firstEntry;
    std::uint16_t mapLength;
    std::uint8_t entryBits;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t depth;
    std::uint8_t attributeBits;
};

TgaHeader ParseHeader(const std::uint8_t* h) {
    TgaHeader t{};
    t.idLength = h[0];
    t.kind = static_cast<std::uint8_t>(h[2] & ~8u);
    t.rle = (h[2] & 8u) != 0;
    t.firstEntry = LoadU16LE(h + 3);
    t.mapLength = LoadU16LE(h + 5);
    t.entryBits = h[7];
    t.width = LoadU16LE(h + 12);
    t.height = LoadU16LE(h + 14);
    t.depth = h[16];
    t.attributeBits = h[17] & 15u;
    return t;
}

// The pixel layout for a header, or IMAGE_UNSUPPORTED with its reason.
int ChoosePixels(const TgaHeader& t, TgaPixels& pixels) {
    if (t.kind < 1 || t.kind > 3) {
        SetImageFailureReason("image type %u (only colour-mapped, true-colour and grey)",
                              t.kind | (t.rle ? 8u : 0u));
        return IMAGE_UNSUPPORTED;
    }
    const bool grey = t.kind == 3;
    switch (t.depth) {
        case 8: pixels = grey ? TgaPixels::Grey : TgaPixels::Indexed; break;
        case 15: pixels = TgaPixels::Rgb15; break;
        case 16: pixels = grey ? TgaPixels::GreyAlpha : TgaPixels::Rgb16; break;
        case 24: pixels = TgaPixels::Bgr24; break;
        case 32: pixels = TgaPixels::Bgra32; break;
        default: SetImageFailureReason("unsupported bit depth %u", t.depth); return IMAGE_UNSUPPORTED;
    }
    if (t.kind == 1 && pixels != TgaPixels::Indexed) {
        SetImageFailureReason("colour-mapped image with %u-bit indices", t.depth);
        return IMAGE_UNSUPPORTED;
    }
    if (grey && pixels != TgaPixels::Grey && pixels != TgaPixels::GreyAlpha) {
        SetImageFailureReason("grey image of %u bits per pixel", t.depth);
        return IMAGE_UNSUPPORTED;
    }
    return IMAGE_OK;
}

void Expand555(std::uint16_t w, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(((w >> 10) & 31u) << 3);
    out[1] = static_cast<std::uint8_t>(((w >> 5) & 31u) << 3);
    out[2] = static_cast<std::uint8_t>((w & 31u) << 3);
}

// The 256 colours an 8-bit index can name, as RGBA (entries outside the map are black).
int BuildPalette(const TgaHeader& t, const std::uint8_t* map, std::uint8_t palette[256][4]) {
    if (t.entryBits != 15 && t.entryBits != 16 && t.entryBits != 24 && t.entryBits != 32) {
        SetImageFailureReason("colour-map entries of %u bits", t.entryBits);
        return IMAGE_UNSUPPORTED;
    }
    const unsigned entryBytes = (t.entryBits + 7u) / 8u;
    for (unsigned i = 0; i < 256; ++i) {
        std::uint8_t* p = palette[i];
        p[0] = p[1] = p[2] = 0;
        p[3] = 255;
        if (i < t.firstEntry || i - t.firstEntry >= t.mapLength) continue;
        const std::uint8_t* e = map + std::size_t{i - t.firstEntry} * entryBytes;
        if (entryBytes == 2) {
            Expand555(LoadU16LE(e), p);
        } else {
            p[0] = e[2];
            p[1] = e[1];
            p[2] = e[0];
            if (entryBytes == 4) p[3] = e[3];
        }
    }
    return IMAGE_OK;
}

// Decodes run-length packets into `stream` (zero-filled, whole pixels of `pixelBytes`) until it is
// full or the input ends.
void DecodeRle(ByteReader& in, std::size_t pixelBytes, std::vector<std::uint8_t>& stream) {
    std::size_t at = 0;
    const std::size_t end = stream.size();
    while (at < end) {
        const std::uint8_t* h = in.Take(1);
        if (h == nullptr) return;
        const std::size_t count = (*h & 0x7Fu) + 1u;
        const std::size_t room = (end - at) / pixelBytes;
        const std::size_t n = count < room ? count : room;
        if ((*h & 0x80u) != 0) {
            const std::uint8_t* value = in.Take(pixelBytes);
            if (value == nullptr) return;
            for (std::size_t k = 0; k < n; ++k, at += pixelBytes)
                std::memcpy(&stream[at], value, pixelBytes);
        } else {
            std::size_t bytes = n * pixelBytes;
            if (bytes > in.left) bytes = in.left;  // the file ends inside the packet
            const std::uint8_t* src = in.Take(bytes);
            if (bytes > 0) std::memcpy(&stream[at], src, bytes);
            at += bytes;
            if (bytes < n * pixelBytes) return;
        }
    }
}

// One row of the stream into one row of the image.
void ConvertRow(TgaPixels layout, bool alphaBit, const std::uint8_t palette[256][4],
                int components, const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width) {
    switch (layout) {
        case TgaPixels::Indexed:
            for (std::uint32_t x = 0; x < width; ++x, dst += components)
                std::memcpy(dst, palette[src[x]], static_cast<std::size_t>(components));
            break;
        case TgaPixels::Grey:
            for (std::uint32_t x = 0; x < width; ++x, dst += 3) dst[0] = dst[1] = dst[2] = src[x];
            break;
        case TgaPixels::GreyAlpha:
            for (std::uint32_t x = 0; x < width; ++x, src += 2, dst += 4) {
                dst[0] = dst[1] = dst[2] = src[0];
                dst[3] = src[1];
            }
            break;
        case TgaPixels::Rgb15:
        case TgaPixels::Rgb16:
            for (std::uint32_t x = 0; x < width; ++x, src += 2, dst += 4) {
                const std::uint16_t w = LoadU16LE(src);
                Expand555(w, dst);
                dst[3] = !alphaBit || (w & 0x8000u) != 0 ? 255 : 0;
            }
            break;
        case TgaPixels::Bgr24:
            for (std::uint32_t x = 0; x < width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
            break;
        case TgaPixels::Bgra32:
            for (std::uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst[3] = src[3];
            }
            break;
    }
}

}  // namespace

int ReadTGABytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits) {
    ByteReader in(data, data != nullptr ? size : 0);
    const std::uint8_t* header = in.Take(TGA_HEADER_BYTES);
    if (header == nullptr) {
        SetImageFailureReason("file of %zu bytes, shorter than the 18-byte header", size);
        return IMAGE_DECODE_FAILED;
    }
    const TgaHeader t = ParseHeader(header);
    format = 0;
    width = t.width;
    height = t.height;

    TgaPixels layout = TgaPixels::Bgr24;
    if (const int chosen = ChoosePixels(t, layout)) return chosen;
    const std::size_t pixelBytes = (t.depth + 7u) / 8u;

    if (in.Take(t.idLength) == nullptr) {
        SetImageFailureReason("image ID beyond the file");
        return IMAGE_DECODE_FAILED;
    }
    const std::size_t mapBytes = std::size_t{t.mapLength} * ((t.entryBits + 7u) / 8u);
    const std::uint8_t* map = in.Take(mapBytes);
    if (map == nullptr) {
        SetImageFailureReason("colour map beyond the file");
        return IMAGE_DECODE_FAILED;
    }
    std::uint8_t palette[256][4] = {};
    components = 3;
    if (layout == TgaPixels::Indexed) {
        if (t.mapLength == 0) {
            SetImageFailureReason("8-bit colour indices without a colour map");
            return IMAGE_UNSUPPORTED;
        }
        if (const int built = BuildPalette(t, map, palette)) return built;
        components = t.entryBits == 32 ? 4 : 3;
    } else if (layout != TgaPixels::Grey && layout != TgaPixels::Bgr24) {
        components = 4;
    }

    unsigned char* buffer = nullptr;
    if (const int made = NewPlainBuffer(width, height, components, limits, false, buffer))
        return made;
    const std::size_t rowBytes = std::size_t{width} * pixelBytes;
    const std::size_t streamBytes = rowBytes * height;
    std::vector<std::uint8_t> decoded;
    const std::uint8_t* stream = nullptr;
    if (t.rle) {
        decoded.assign(streamBytes, 0);
        DecodeRle(in, pixelBytes, decoded);
        stream = decoded.data();
    } else {
        stream = in.Take(streamBytes);
        if (stream == nullptr) {
            SetImageFailureReason("pixel data cut short: %zu of %zu bytes", in.left, streamBytes);
            std::free(buffer);
            return IMAGE_DECODE_FAILED;
        }
    }
    const bool alphaBit = t.attributeBits > 0 && layout == TgaPixels::Rgb16;  // 15 bits: none
    const std::size_t outRow = std::size_t{width} * static_cast<std::size_t>(components);
    for (std::uint32_t r = 0; r < height; ++r) {
        ConvertRow(layout, alphaBit, palette, components, stream + (height - 1 - r) * rowBytes,
                   buffer + r * outRow, width);
    }
    pixels = buffer;
    return IMAGE_OK;
}

int ReadTGA(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    std::vector<std::uint8_t> bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    return ReadTGABytes(bytes.data(), bytes.size(), pixels, width, height, components, format);
}
