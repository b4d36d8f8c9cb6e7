// Resampling a plain image (see resize.h).
//
// The source column and weight of every output column are worked out once; each output row then
// blends two source rows. Neighbours that lie outside the image carry weight 0 and are replaced by
// the pixel itself, so nothing outside the buffer is read.
#include "image/resize.h"

#include <cstdlib>
#include <vector>

#include "image/image.h"
#include "image/mipmap.h"
#include "image/resize_modes.h"

namespace {

struct Tap {
    std::size_t first;     // source index (pixels)
    std::size_t second;    // its neighbour, or `first` again at the border
    std::uint32_t weight;  // of `second`, 0..255
};

// Positions along one axis from `from` source samples to `to` output samples; `lastMinusOne`
// applies the rows' rule for the last sample.
std::vector<Tap> Taps(std::uint32_t from, std::uint32_t to, bool lastMinusOne) {
    std::vector<Tap> taps(to);
    for (std::uint32_t i = 0; i < to; ++i) {
        std::uint64_t s = 0;
        if (from >= 2 && to >= 2) {
            s = static_cast<std::uint64_t>(i) * (from - 1) * 256 / (to - 1);
            if (lastMinusOne && i == to - 1) s -= 1;
        }
        const std::size_t index = static_cast<std::size_t>(s / 256);
        const auto weight = static_cast<std::uint32_t>(s % 256);
        taps[i] = {index, index + 1 < from ? index + 1 : index, weight};
    }
    return taps;
}

}  // namespace

int ResizeImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, std::uint32_t newWidth, std::uint32_t newHeight,
                int mode) {
    if (mode == RESIZE_NEAREST) {
        return ResizeNearest(pixels, width, height, components, newWidth, newHeight);
    }
    if (mode == RESIZE_CUBIC) {
        return ResizeCubic(pixels, width, height, components, newWidth, newHeight);
    }
    if (mode != RESIZE_BILINEAR) return IMAGE_UNSUPPORTED;
    if (pixels == nullptr || components < 1) return IMAGE_BAD_ARGUMENT;
    if (width > RESIZE_MAX_SIDE || height > RESIZE_MAX_SIDE || newWidth > RESIZE_MAX_SIDE ||
        newHeight > RESIZE_MAX_SIDE) {
        return IMAGE_BAD_ARGUMENT;
    }
    const std::size_t inBytes = PlainImageBytes(width, height, components);
    const std::size_t outBytes = PlainImageBytes(newWidth, newHeight, components);
    if (inBytes == 0 || outBytes == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = static_cast<unsigned char*>(std::malloc(outBytes));
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;

    const std::vector<Tap> columns = Taps(width, newWidth, false);
    const std::vector<Tap> rows = Taps(height, newHeight, true);
    const auto c = static_cast<std::size_t>(components);
    const std::size_t stride = static_cast<std::size_t>(width) * c;
    unsigned char* dst = out;
    for (const Tap& row : rows) {
        const unsigned char* top = pixels + row.first * stride;
        const unsigned char* bottom = pixels + row.second * stride;
        const std::uint32_t fy = row.weight;
        for (const Tap& column : columns) {
            const std::uint32_t fx = column.weight;
            const std::uint32_t w00 = (256 - fx) * (256 - fy);
            const std::uint32_t w10 = fx * (256 - fy);
            const std::uint32_t w01 = (256 - fx) * fy;
            const std::uint32_t w11 = fx * fy;
            const unsigned char* p00 = top + column.first * c;
            const unsigned char* p10 = top + column.second * c;
            const unsigned char* p01 = bottom + column.first * c;
            const unsigned char* p11 = bottom + column.second * c;
            for (std::size_t k = 0; k < c; ++k) {
                *dst++ = static_cast<unsigned char>(
                    (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11) >> 16);
            }
        }
    }

    std::free(pixels);
    pixels = out;
    width = newWidth;
    height = newHeight;
    return IMAGE_OK;
}
