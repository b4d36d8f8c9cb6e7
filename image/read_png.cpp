// ReadPNG: PNG files through libpng, delivered as 8-bit RGB or RGBA rows from the top
// (readers.h has the contract).
//
// Errors libpng raises come back through its jump buffer. The setjmp lives in DecodeInScope,
// whose own locals are never used after a jump; everything that must survive one (the libpng
// structures, the pixel buffer, the row pointers) lives in the caller's PngRead, so the caller
// can release it on every path. No C++ object with a destructor is live between setjmp and any
// longjmp. The state is per call, so reads may run concurrently. libpng's errors are printed
// as its default handler prints them and also become the library's failure reason.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/readers.h"

namespace {

constexpr std::size_t PNG_SIGNATURE_BYTES = 8;

struct PngRead {
    ByteReader input;  // the file after its signature
    ReadLimits limits;
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* pixels = nullptr;  // malloc'd; handed to the caller on success
    png_bytep* rows = nullptr;        // malloc'd row pointers into pixels
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t components = 0;

    PngRead(const std::uint8_t* data, std::size_t size, const ReadLimits& l)
        : input(data, size), limits(l) {}
};

// libpng's read callback: the next n bytes of the input, or a libpng error at its end.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    const std::uint8_t* bytes = read->input.Take(n);
    if (bytes == nullptr) png_error(png, "PNG data ends early");
    std::memcpy(out, bytes, n);
}

// libpng's error callback: its message on stderr as the default handler prints it, kept as the
// failure reason, then back to the setjmp of DecodeInScope.
[[noreturn]] void PrintKeepAndJump(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "libpng error: %s\n", message);
    SetImageFailureReason("%s", message);
    png_longjmp(png, 1);
}

bool WithinLimits(std::uint32_t w, std::uint32_t h, std::size_t bytesPerPixel,
                  const ReadLimits& limits) {
    if (w == 0 || h == 0 || w > limits.maxSide || h > limits.maxSide) return false;
    const std::size_t pixelsCount = std::size_t{w} * h;  // at most 2^28 with a 16384 side
    return pixelsCount <= limits.maxBytes / bytesPerPixel;
}

// Asks libpng for 8-bit RGB(A) samples; the tests are made on the header as read.
void RequestConversions(PngRead& r, int bitDepth, int colorType) {
    if (bitDepth == 16) png_set_strip_16(r.png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(r.png);
    if (bitDepth < 8) png_set_expand(r.png);
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_expand(r.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(r.png);
    }
    png_color_16p background = nullptr;
    if (png_get_bKGD(r.png, r.info, &background)) {
        // Composited over the file's background colour; the alpha channel goes away.
        png_set_background(r.png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    }
    double fileGamma = 0.0;
    if (png_get_gAMA(r.png, r.info, &fileGamma)) png_set_gamma(r.png, 2.2, fileGamma);
    png_set_interlace_handling(r.png);  // png_read_image then delivers whole rows of any file
}

// Everything from png_read_info to png_read_end, inside libpng's error recovery. A jump lands at
// the setjmp and returns IMAGE_DECODE_FAILED; what was allocated is in `r` for the caller. Kept
// out of line so that `r` stays an object of the caller's frame, which a jump leaves intact.
[[gnu::noinline]] int DecodeInScope(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png))) return IMAGE_DECODE_FAILED;

    png_set_read_fn(r.png, &r, ReadFromMemory);
    png_set_sig_bytes(r.png, static_cast<int>(PNG_SIGNATURE_BYTES));
    // Chunks the reader has no use for are skipped unread. libpng would otherwise buffer such a
    // chunk (text, a colour profile, a suggested palette) at the length its header claims, up to
    // 2 GB zero-filled, even after it has warned that the length is too large: a file of a few
    // hundred bytes could take seconds and gigabytes.
    static const png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, 8);
    png_read_info(r.png, r.info);

    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(r.png, r.info, &w, &h, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (!WithinLimits(w, h, 3, r.limits)) {  // at least RGB
        SetImageFailureReason("PNG of %u x %u is beyond the reader's limits",
                              static_cast<unsigned>(w), static_cast<unsigned>(h));
        return IMAGE_UNSUPPORTED;
    }
    RequestConversions(r, bitDepth, colorType);

    png_read_update_info(r.png, r.info);
    png_get_IHDR(r.png, r.info, &w, &h, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    const std::size_t rowBytes = png_get_rowbytes(r.png, r.info);
    const int channels = png_get_channels(r.png, r.info);
    if (bitDepth != 8 || (channels != 3 && channels != 4) ||
        rowBytes != std::size_t{w} * static_cast<std::size_t>(channels)) {
        png_error(r.png, "conversion to 8-bit RGB or RGBA failed");
    }
    if (!WithinLimits(w, h, static_cast<std::size_t>(channels), r.limits)) {
        SetImageFailureReason("PNG of %u x %u with %d channels is beyond the reader's limits",
                              static_cast<unsigned>(w), static_cast<unsigned>(h), channels);
        return IMAGE_UNSUPPORTED;
    }
    r.width = w;
    r.height = h;
    r.components = channels;

    r.pixels = static_cast<unsigned char*>(std::malloc(rowBytes * h));
    if (r.pixels == nullptr) png_error(r.png, "PNG reader: out of memory for the pixels");
    r.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (r.rows == nullptr) png_error(r.png, "PNG reader: out of memory for the row table");
    for (png_uint_32 i = 0; i < h; ++i) r.rows[i] = r.pixels + i * rowBytes;

    png_read_image(r.png, r.rows);
    png_read_end(r.png, nullptr);
    return IMAGE_OK;
}

}  // namespace

int ReadPNGBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits) {
    if (data == nullptr || size < PNG_SIGNATURE_BYTES ||
        png_sig_cmp(data, 0, PNG_SIGNATURE_BYTES) != 0) {
        SetImageFailureReason("no PNG signature");
        pixels = nullptr;
        return IMAGE_UNSUPPORTED;
    }
    PngRead r(data, size, limits);
    r.input.Take(PNG_SIGNATURE_BYTES);

    int result = IMAGE_DECODE_FAILED;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PrintKeepAndJump, nullptr);
    if (r.png != nullptr) r.info = png_create_info_struct(r.png);
    if (r.info != nullptr) {
        result = DecodeInScope(r);
    } else {
        SetImageFailureReason("libpng cannot create its structures");
    }
    png_destroy_read_struct(r.png != nullptr ? &r.png : nullptr,
                            r.info != nullptr ? &r.info : nullptr, nullptr);
    std::free(r.rows);

    if (result != IMAGE_OK) {
        std::free(r.pixels);
        pixels = nullptr;
        return result;
    }
    pixels = r.pixels;
    width = r.width;
    height = r.height;
    components = r.components;
    format = IMAGE_PLAIN;
    return IMAGE_OK;
}

int ReadPNG(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    std::vector<std::uint8_t> bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) {
        pixels = nullptr;
        return read;
    }
    return ReadPNGBytes(bytes.data(), bytes.size(), pixels, width, height, components, format);
}
