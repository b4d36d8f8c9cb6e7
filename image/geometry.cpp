// Mirror, flip, transpose and rotation (see geometry.h).
#include "image/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/failure_reason.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/try_resize.h"

namespace {

// The byte count of an image the operations can work on, 0 otherwise.
std::size_t Bytes(const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                  std::int32_t components) {
    return pixels == nullptr ? 0 : PlainImageBytes(width, height, components);
}

// TransposeImage overwrites every byte and takes the memory as it comes; RotateImage skips the
// pixels that stay black and needs zeros.
unsigned char* Allocate(std::size_t bytes, bool zero) {
    auto* out = static_cast<unsigned char*>(zero ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (out == nullptr) SetImageFailureReason("out of memory for %zu bytes", bytes);
    return out;
}

}  // namespace

int MirrorImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components) {
    // Also rules out a zero width, for which width - 1 below would wrap to a huge index.
    if (Bytes(pixels, width, height, components) == 0) return IMAGE_BAD_ARGUMENT;
    const auto c = static_cast<std::size_t>(components);
    const std::size_t stride = std::size_t{width} * c;
    std::vector<unsigned char> pixel;
    if (!TryResize(pixel, c)) return IMAGE_BAD_ARGUMENT;
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = pixels + y * stride;
        // The two ends move inwards and stop when they meet: with width 5, columns 0 and 4 then 1
        // and 3 change places, and column 2 stays.
        for (std::size_t l = 0, r = std::size_t{width} - 1; l < r; ++l, --r) {
            std::memcpy(pixel.data(), row + l * c, c);
            std::memcpy(row + l * c, row + r * c, c);
            std::memcpy(row + r * c, pixel.data(), c);
        }
    }
    return IMAGE_OK;
}

int FlipImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
              std::int32_t& components) {
    if (Bytes(pixels, width, height, components) == 0) return IMAGE_BAD_ARGUMENT;
    const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(components);
    // Whole rows are exchanged without a scratch buffer; the middle row of an odd height is left
    // alone.
    for (std::size_t t = 0, b = std::size_t{height} - 1; t < b; ++t, --b) {
        std::swap_ranges(pixels + t * stride, pixels + (t + 1) * stride, pixels + b * stride);
    }
    return IMAGE_OK;
}

int TransposeImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                   std::int32_t& components) {
    const std::size_t n = Bytes(pixels, width, height, components);
    if (n == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = Allocate(n, false);
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;
    const auto c = static_cast<std::size_t>(components);
    // Output row x holds input column x.
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* src = pixels + y * width * c;
        for (std::size_t x = 0; x < width; ++x) {
            // The output is `height` pixels wide, hence the factor. In a 3 x 2 image the pixel at
            // x = 2, y = 1 goes to position 2 * 2 + 1 = 5, the last one.
            std::memcpy(out + (x * height + y) * c, src + x * c, c);
        }
    }
    // The old buffer goes only once the copy is complete, so a failed allocation leaves the image
    // as it was.
    std::free(pixels);
    pixels = out;
    std::swap(width, height);
    return IMAGE_OK;
}

int RotateImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, float angle, int sizeMode) {
    if (Bytes(pixels, width, height, components) == 0) return IMAGE_BAD_ARGUMENT;
    if (sizeMode != ROTATE_FIT && sizeMode != ROTATE_KEEP) return IMAGE_BAD_ARGUMENT;
    // The finite test must come before the casts below, since converting NaN to an integer is
    // undefined.
    if (width > ROTATE_MAX_SIDE || height > ROTATE_MAX_SIDE || !std::isfinite(angle)) {
        return IMAGE_BAD_ARGUMENT;
    }
    const auto c = static_cast<std::int64_t>(std::cos(angle) * 1024.0f);
    const auto s = static_cast<std::int64_t>(std::sin(angle) * 1024.0f);
    const std::int64_t w = width, h = height;
    std::int64_t outW = w, outH = h;
    // For a 4 x 2 image and a quarter turn, c = 0 and s = 1024, so the output is (2 * 1024 + 512)
    // >> 10 = 2 wide and 4 high. The 512 rounds to nearest, and max keeps each side at least 1.
    if (sizeMode == ROTATE_FIT) {
        // |c| and |s| term by term: the bounding box for every quadrant of the angle.
        outW = std::max<std::int64_t>((w * std::abs(c) + h * std::abs(s) + 512) >> 10, 1);
        outH = std::max<std::int64_t>((w * std::abs(s) + h * std::abs(c) + 512) >> 10, 1);
    }
    const auto cc = static_cast<std::size_t>(components);
    // Checked anew because the bounding box can be larger than the input: 1000 x 1000 at 45
    // degrees becomes 1414 x 1414.
    const std::size_t outBytes = PlainImageBytes(static_cast<std::uint32_t>(outW),
                                                 static_cast<std::uint32_t>(outH), components);
    if (outBytes == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = Allocate(outBytes, true);
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;

    // Positions in doubled units first (the centres may sit on half pixels), then halved.
    const std::int64_t maxU = (w - 1) << 10, maxV = (h - 1) << 10;
    const std::size_t stride = std::size_t{width} * cc;
    unsigned char* dst = out;
    for (std::int64_t y = 0; y < outH; ++y) {
        // Twice the distance from the centre row, which stays whole for even heights: 4 rows give
        // -3, -1, 1, 3.
        const std::int64_t y2 = 2 * y - (outH - 1);
        for (std::int64_t x = 0; x < outW; ++x, dst += cc) {
            const std::int64_t x2 = 2 * x - (outW - 1);
            // In the 4 x 2 quarter turn, output pixel (0, 0) has x2 = -1 and y2 = -3, so u = (3072
            // + 3072) >> 1 = 3072, which is column 3, and v = (-1024 + 1024) >> 1 = 0, which is
            // row 0.
            const std::int64_t u = (x2 * c - y2 * s + ((w - 1) << 10)) >> 1;
            const std::int64_t v = (x2 * s + y2 * c + ((h - 1) << 10)) >> 1;
            // Must precede the unsigned casts below. The loop header still advances dst, so the
            // skipped pixel keeps its zeros from calloc.
            if (u < 0 || v < 0 || u > maxU || v > maxV) continue;  // black
            const auto iu = static_cast<std::size_t>(u >> 10);
            const auto iv = static_cast<std::size_t>(v >> 10);
            const std::int64_t fu = u & 1023, fv = v & 1023;
            const unsigned char* p00 = pixels + iv * stride + iu * cc;
            // In the last column u equals maxU and fu is 0, so p10 falls back to p00 instead of
            // pointing past the row; fv does the same for the last row.
            const unsigned char* p10 = fu != 0 ? p00 + cc : p00;
            const unsigned char* p01 = fv != 0 ? p00 + stride : p00;
            const unsigned char* p11 = fv != 0 ? p10 + stride : p10;
            // The four weights add up to 1024 * 1024 = 2^20, so the shift by 20 keeps the result
            // within a byte. Halfway between values 10 and 21 in one row, the blend is 15.5 and is
            // stored as 15.
            const std::int64_t w00 = (1024 - fu) * (1024 - fv), w10 = fu * (1024 - fv);
            const std::int64_t w01 = (1024 - fu) * fv, w11 = fu * fv;
            for (std::size_t k = 0; k < cc; ++k) {
                dst[k] = static_cast<unsigned char>(
                    (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11) >> 20);
            }
        }
    }
    std::free(pixels);
    pixels = out;
    width = static_cast<std::uint32_t>(outW);
    height = static_cast<std::uint32_t>(outH);
    return IMAGE_OK;
}
