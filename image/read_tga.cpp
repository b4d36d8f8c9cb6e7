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
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/pixel_rows.h"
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

// The 256 colours an 8-bit index can name, packed (entries outside the map are black).
int BuildPalette(const TgaHeader& t, const std::uint8_t* map, std::uint32_t palette[256]) {
    if (t.entryBits != 15 && t.entryBits != 16 && t.entryBits != 24 && t.entryBits != 32) {
        SetImageFailureReason("colour-map entries of %u bits", t.entryBits);
        return IMAGE_UNSUPPORTED;
    }
    const unsigned entryBytes = (t.entryBits + 7u) / 8u;
    for (unsigned i = 0; i < 256; ++i) {
        palette[i] = PackColour(0, 0, 0);
        if (i < t.firstEntry || i - t.firstEntry >= t.mapLength) continue;
        const std::uint8_t* e = map + std::size_t{i - t.firstEntry} * entryBytes;
        if (entryBytes == 2) {
            std::uint8_t rgb[3];
            Expand555(LoadU16LE(e), rgb);
            palette[i] = PackColour(rgb[0], rgb[1], rgb[2]);
        } else {
            palette[i] = PackColour(e[2], e[1], e[0], entryBytes == 4 ? e[3] : 255);
        }
    }
    return IMAGE_OK;
}

// How stream pixels become image pixels.
struct TgaConversion {
    TgaPixels layout;
    bool alphaBit;                 // 16 bits: bit 15 is alpha
    const std::uint32_t* palette;  // colour-mapped and grey pixels
    int components;
};

// n stream pixels at src into n image pixels at dst.
void Convert(const TgaConversion& c, const std::uint8_t* src, std::uint8_t* dst, std::size_t n) {
    switch (c.layout) {
        case TgaPixels::Indexed:
        case TgaPixels::Grey:
            if (c.components == 4) IndicesToRgba(src, c.palette, dst, n);
            else IndicesToRgb(src, c.palette, dst, n);
            break;
        case TgaPixels::GreyAlpha:
            for (std::size_t x = 0; x < n; ++x, src += 2, dst += 4) {
                dst[0] = dst[1] = dst[2] = src[0];
                dst[3] = src[1];
            }
            break;
        case TgaPixels::Rgb15:
        case TgaPixels::Rgb16:
            for (std::size_t x = 0; x < n; ++x, src += 2, dst += 4) {
                const std::uint16_t w = LoadU16LE(src);
                Expand555(w, dst);
                dst[3] = !c.alphaBit || (w & 0x8000u) != 0 ? 255 : 0;
            }
            break;
        case TgaPixels::Bgr24: BgrToRgb(src, dst, n); break;
        case TgaPixels::Bgra32: BgraToRgba(src, dst, n); break;
    }
}

// Decodes run-length packets straight into the image (stream pixel p goes to row
// height - 1 - p / width), until it is full or the input ends; what the data do not reach is
// black.
void DecodeRle(ByteReader& in, const TgaConversion& c, std::size_t pixelBytes,
               std::uint32_t width, std::uint32_t height, unsigned char* out) {
    const std::size_t total = std::size_t{width} * height;
    const std::size_t step = static_cast<std::size_t>(c.components);
    const std::size_t outRow = std::size_t{width} * step;
    auto at = [&](std::size_t p) { return out + (height - 1 - p / width) * outRow + p % width * step; };
    std::size_t p = 0;
    while (p < total) {
        const std::uint8_t* h = in.Take(1);
        if (h == nullptr) break;
        const std::size_t count = (*h & 0x7Fu) + 1u;
        std::size_t n = count < total - p ? count : total - p;
        if ((*h & 0x80u) != 0) {
            const std::uint8_t* value = in.Take(pixelBytes);
            if (value == nullptr) break;
            std::uint8_t one[4] = {0, 0, 0, 0};
            Convert(c, value, one, 1);
            std::uint32_t colour;
            std::memcpy(&colour, one, 4);
            while (n > 0) {
                const std::size_t run = std::min(n, width - p % width);
                FillColour(colour, c.components, at(p), run);
                p += run;
                n -= run;
            }
        } else {
            const std::size_t have = std::min(n, in.left / pixelBytes);  // the file may end inside
            const std::uint8_t* src = in.Take(have * pixelBytes);
            for (std::size_t left = have; left > 0;) {
                const std::size_t run = std::min(left, width - p % width);
                Convert(c, src, at(p), run);
                src += run * pixelBytes;
                p += run;
                left -= run;
            }
            if (have < n) break;
        }
    }
    if (p < total) {  // black from p on: the rest of its row, and every row above it
        const std::size_t row = height - 1 - p / width;
        std::memset(at(p), 0, (width - p % width) * step);
        std::memset(out, 0, row * outRow);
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
    std::uint32_t palette[256];
    for (unsigned g = 0; g < 256; ++g) palette[g] = PackColour(std::uint8_t(g), std::uint8_t(g), std::uint8_t(g));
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
    const TgaConversion conversion{layout, t.attributeBits > 0 && layout == TgaPixels::Rgb16,
                                   palette, components};  // 15 bits: no attribute bit
    if (t.rle) {
        DecodeRle(in, conversion, pixelBytes, width, height, buffer);
        pixels = buffer;
        return IMAGE_OK;
    }
    const std::size_t rowBytes = std::size_t{width} * pixelBytes;
    const std::size_t streamBytes = rowBytes * height;
    const std::uint8_t* stream = in.Take(streamBytes);
    if (stream == nullptr) {
        SetImageFailureReason("pixel data cut short: %zu of %zu bytes", in.left, streamBytes);
        std::free(buffer);
        return IMAGE_DECODE_FAILED;
    }
    const std::size_t outRow = std::size_t{width} * static_cast<std::size_t>(components);
    for (std::uint32_t r = 0; r < height; ++r)
        Convert(conversion, stream + (height - 1 - r) * rowBytes, buffer + r * outRow, width);
    pixels = buffer;
    return IMAGE_OK;
}

int ReadTGA(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    FileBytes bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    return ReadTGABytes(bytes.data.get(), bytes.size, pixels, width, height, components, format);
}
