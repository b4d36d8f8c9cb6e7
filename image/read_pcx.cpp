// ReadPCX: run-length encoded PCX files (readers.h has the contract).
//
// The 128-byte header gives the bits per pixel per plane (3), the window x and y minimum and
// maximum (4, 6, 8, 10; the image is maximum - minimum + 1 wide and high), the 16-colour palette
// (16, 48 bytes of red, green, blue), the number of planes (65) and the bytes per plane line (66,
// at least what `width` pixels need; the rest of a line is padding). From 128 the run-length data
// follow: a byte above 191 repeats the next byte (its value - 192) times, any other byte stands for
// itself. The decoded stream is the scanlines one after the other, each its planes' lines in order.
// 8-bit files with one plane end with a 256-colour palette in their last 768 bytes.
//
// What is delivered (rows from the top, as stored):
//   8 bits, 1 plane     RGB through the 256-colour palette
//   8 bits, 3 planes    RGB (one plane each);  8 bits, 4 planes: RGBA
//   1 bit, 1 plane      black (0) and white (1)
//   1 bit, 2 to 4 planes, 4 bits, 1 plane: RGB through the 16-colour header palette (plane k
//                       gives bit k of the index; 4-bit pixels have the high nibble first)
// Data that end before the image is full leave the rest black (zero); runs past its end are cut.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/pixel_rows.h"
#include "image/plain_buffer.h"
#include "image/readers.h"

namespace {

constexpr std::size_t PCX_HEADER_BYTES = 128;
constexpr std::size_t PCX_PALETTE_BYTES = 768;

enum class PcxMode { Palette256, Planes8, Mono, Planar16, Packed4 };

// Run-length decoding of `in` into the `size` bytes at `stream` until they are full or the input
// ends; what the input does not reach is zero. `stream` must have PCX_STREAM_SLACK bytes beyond
// `size`: each value is written as a block of 16 bytes at once (a run longer than that goes on in
// further blocks) and the next value overwrites the excess, which keeps the loop free of
// unpredictable branches on the value and the run length.
constexpr std::size_t PCX_STREAM_SLACK = 16;

void DecodeRle(ByteReader in, std::uint8_t* stream, std::size_t size) {
    const std::uint8_t* p = in.p;
    const std::uint8_t* const end = in.p + in.left;
    std::uint8_t* out = stream;
    std::uint8_t* const full = stream + size;
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    while (out < full && end - p >= 2) {
        const std::uint8_t b = p[0];
        const bool run = b > 191;
        const std::uint8_t value = run ? p[1] : b;
        const std::size_t n = run ? b - 192u : 1u;
        p += run ? 2 : 1;
        const std::uint64_t pattern = value * ONES;
        std::memcpy(out, &pattern, 8);
        std::memcpy(out + 8, &pattern, 8);
        if (n > 16) {
            const std::size_t room = static_cast<std::size_t>(full - out);
            for (std::size_t k = 16; k < n && k < room; k += 16) {
                std::memcpy(out + k, &pattern, 8);
                std::memcpy(out + k + 8, &pattern, 8);
            }
        }
        out += std::min<std::size_t>(n, static_cast<std::size_t>(full - out));
    }
    if (out < full && end - p == 1 && p[0] <= 191) *out++ = p[0];  // a last lone value
    std::memset(out, 0, static_cast<std::size_t>(full - out));
}

int ChooseMode(unsigned bits, unsigned planes, PcxMode& mode) {
    if (bits == 8 && planes == 1) mode = PcxMode::Palette256;
    else if (bits == 8 && (planes == 3 || planes == 4)) mode = PcxMode::Planes8;
    else if (bits == 1 && planes == 1) mode = PcxMode::Mono;
    else if (bits == 1 && planes <= 4 && planes > 0) mode = PcxMode::Planar16;
    else if (bits == 4 && planes == 1) mode = PcxMode::Packed4;
    else {
        SetImageFailureReason("unsupported planes x bits per pixel: %u x %u", planes, bits);
        return IMAGE_UNSUPPORTED;
    }
    return IMAGE_OK;
}

// One decoded scanline (its planes' lines of `lineBytes` each) into one row of the image.
void ConvertRow(PcxMode mode, unsigned planes, std::size_t lineBytes,
                const std::uint32_t* palette, const std::uint8_t* src, std::uint8_t* dst,
                std::uint32_t width) {
    switch (mode) {
        case PcxMode::Palette256: IndicesToRgb(src, palette, dst, width); break;
        case PcxMode::Planes8:
            for (std::uint32_t x = 0; x < width; ++x, dst += planes) {
                for (unsigned k = 0; k < planes; ++k) dst[k] = src[k * lineBytes + x];
            }
            break;
        case PcxMode::Mono:
            for (std::uint32_t x = 0; x < width; ++x, dst += 3) {
                const std::uint8_t v = (src[x >> 3] >> (7 - (x & 7))) & 1u ? 255 : 0;
                dst[0] = dst[1] = dst[2] = v;
            }
            break;
        case PcxMode::Planar16:
            for (std::uint32_t x = 0; x < width; ++x, dst += 3) {
                unsigned index = 0;
                for (unsigned k = 0; k < planes; ++k)
                    index |= ((src[k * lineBytes + (x >> 3)] >> (7 - (x & 7))) & 1u) << k;
                std::memcpy(dst, &palette[index], 3);
            }
            break;
        case PcxMode::Packed4:
            for (std::uint32_t x = 0; x < width; ++x, dst += 3) {
                const unsigned index = (src[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 15u;
                std::memcpy(dst, &palette[index], 3);
            }
            break;
    }
}

}  // namespace

int ReadPCXBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits) {
    ByteReader in(data, data != nullptr ? size : 0);
    const std::uint8_t* h = in.Take(PCX_HEADER_BYTES);
    if (h == nullptr) {
        SetImageFailureReason("file of %zu bytes, shorter than the 128-byte header", size);
        return IMAGE_DECODE_FAILED;
    }
    const unsigned bits = h[3];
    const unsigned xMin = LoadU16LE(h + 4), yMin = LoadU16LE(h + 6);
    const unsigned xMax = LoadU16LE(h + 8), yMax = LoadU16LE(h + 10);
    const unsigned planes = h[65];
    const std::size_t lineBytes = LoadU16LE(h + 66);
    if (xMax < xMin || yMax < yMin) {
        SetImageFailureReason("window maximum below its minimum");
        return IMAGE_DECODE_FAILED;
    }
    width = xMax - xMin + 1;
    height = yMax - yMin + 1;
    format = 0;
    PcxMode mode = PcxMode::Palette256;
    if (const int chosen = ChooseMode(bits, planes, mode)) return chosen;
    components = mode == PcxMode::Planes8 ? static_cast<std::int32_t>(planes) : 3;

    const std::size_t needed = (std::size_t{width} * bits + 7) / 8;
    if (lineBytes < needed) {
        SetImageFailureReason("%zu bytes per line, fewer than %zu pixels need", lineBytes,
                              static_cast<std::size_t>(width));
        return IMAGE_DECODE_FAILED;
    }

    // The palette: the 256 colours at the file's end, the header's 16 or black and white.
    std::uint32_t palette[256] = {};
    if (mode == PcxMode::Palette256) {
        if (size < PCX_HEADER_BYTES + PCX_PALETTE_BYTES) {
            SetImageFailureReason("256-colour palette beyond the file");
            return IMAGE_DECODE_FAILED;
        }
        const std::uint8_t* e = data + size - PCX_PALETTE_BYTES;
        for (unsigned i = 0; i < 256; ++i, e += 3) palette[i] = PackColour(e[0], e[1], e[2]);
        in.left -= PCX_PALETTE_BYTES;  // the palette is not image data
    } else {
        for (unsigned i = 0; i < 16; ++i) palette[i] = PackColour(h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
    }

    const std::size_t scanline = lineBytes * planes;
    if (std::uint64_t{scanline} * height > limits.maxBytes) {
        SetImageFailureReason("%zu bytes per scanline x %u lines, more than the reader takes",
                              scanline, height);
        return IMAGE_UNSUPPORTED;
    }
    unsigned char* buffer = nullptr;
    if (const int made = NewPlainBuffer(width, height, components, limits, false, buffer))
        return made;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> stream(
        static_cast<std::uint8_t*>(std::malloc(scanline * height + PCX_STREAM_SLACK)), &std::free);
    if (stream == nullptr) {
        std::free(buffer);
        SetImageFailureReason("no memory for %zu bytes of scanlines", scanline * height);
        return IMAGE_DECODE_FAILED;
    }
    DecodeRle(in, stream.get(), scanline * height);
    const std::size_t outRow = std::size_t{width} * static_cast<std::size_t>(components);
    for (std::uint32_t y = 0; y < height; ++y) {
        ConvertRow(mode, planes, lineBytes, palette, stream.get() + y * scanline,
                   buffer + y * outRow, width);
    }
    pixels = buffer;
    return IMAGE_OK;
}

int ReadPCX(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    FileBytes bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    return ReadPCXBytes(bytes.data.get(), bytes.size, pixels, width, height, components, format);
}
