// The neighbourhood-filter driver and the grey conversion (see filter.h).
//
// The driver fills one window buffer per pixel. Inside the image a window row is one contiguous
// run of source bytes and is copied in one piece; only the pixels near the left and right edges
// map their columns one by one through the edge mode. The source row of each window row is worked
// out once per output row.
#include "image/filter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/failure_reason.h"
#include "image/image.h"
#include "image/kernel_rows.h"
#include "image/mipmap.h"
#include "image/try_resize.h"

namespace {

// The index an edge mode gives to position `i` (which may lie outside 0 .. n - 1).
std::int64_t EdgeIndex(std::int64_t i, std::int64_t n, int edgeMode) {
    if (i >= 0 && i < n) return i;
    if (edgeMode == EDGE_CLAMP) return i < 0 ? 0 : n - 1;
    const std::int64_t r = i % n;  // EDGE_WRAP: as often round the image as needed
    return r < 0 ? r + n : r;
}

// memcpy, with the 3 x 3 grey window's 3-byte runs as a fixed-size copy the compiler inlines.
inline void CopyRun(unsigned char* dst, const unsigned char* src, std::size_t n) {
    if (n == 3) {
        std::memcpy(dst, src, 3);
    } else {
        std::memcpy(dst, src, n);
    }
}

}  // namespace

int FilterImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, FilterKernel kernel, int left, int up, int right,
                int down, int edgeMode, std::uint32_t outWidth, std::uint32_t outHeight,
                std::int32_t outBytesPerPixel, int userData) {
    if (pixels == nullptr || kernel == nullptr) return IMAGE_BAD_ARGUMENT;
    if (edgeMode != EDGE_CLAMP && edgeMode != EDGE_WRAP) return IMAGE_BAD_ARGUMENT;
    if (left < 0 || up < 0 || right < 0 || down < 0) return IMAGE_BAD_ARGUMENT;
    if (left > FILTER_MAX_EXTENT || up > FILTER_MAX_EXTENT || right > FILTER_MAX_EXTENT ||
        down > FILTER_MAX_EXTENT) {
        return IMAGE_BAD_ARGUMENT;
    }
    const std::size_t inBytes = PlainImageBytes(width, height, components);
    const std::size_t outBytes = PlainImageBytes(outWidth, outHeight, outBytesPerPixel);
    if (inBytes == 0 || outBytes == 0) return IMAGE_BAD_ARGUMENT;
    // One call per input pixel, each writing at least one output pixel.
    const std::size_t inPixels = inBytes / static_cast<std::size_t>(components);
    const std::size_t outPixels = outBytes / static_cast<std::size_t>(outBytesPerPixel);
    if (outPixels < inPixels) return IMAGE_BAD_ARGUMENT;

    const auto pixelBytes = static_cast<std::size_t>(components);
    const auto windowColumns = static_cast<std::size_t>(left + right + 1);
    const auto windowRows = static_cast<std::size_t>(up + down + 1);
    const std::size_t windowRowBytes = windowColumns * pixelBytes;
    if (windowRowBytes > SIZE_MAX / windowRows) return IMAGE_BAD_ARGUMENT;

    unsigned char* out = static_cast<unsigned char*>(std::calloc(outBytes, 1));
    if (out == nullptr) {
        SetImageFailureReason("no memory for %zu bytes of output", outBytes);
        return IMAGE_BAD_ARGUMENT;
    }
    // The library's own 3 x 3 kernels have a faster whole-row form.
    if (FilterByRows(kernel, pixels, width, height, components, left, up, right, down, edgeMode,
                     outWidth, outHeight, outBytesPerPixel, out)) {
        std::free(pixels);
        pixels = out;
        return IMAGE_OK;  // same sizes and components
    }
    std::vector<unsigned char> window;
    std::vector<const unsigned char*> rows;
    if (!TryResize(window, windowRowBytes * windowRows) || !TryResize(rows, windowRows)) {
        std::free(out);
        return IMAGE_BAD_ARGUMENT;
    }

    const auto w = static_cast<std::int64_t>(width);
    const auto h = static_cast<std::int64_t>(height);
    const std::size_t stride = static_cast<std::size_t>(width) * pixelBytes;
    const auto outPixelBytes = static_cast<std::size_t>(outBytesPerPixel);
    std::size_t written = 0;  // output pixels so far
    for (std::int64_t y = 0; y < h && written < outPixels; ++y) {
        for (std::size_t i = 0; i < windowRows; ++i) {
            const std::int64_t sy = EdgeIndex(y - up + static_cast<std::int64_t>(i), h, edgeMode);
            rows[i] = pixels + static_cast<std::size_t>(sy) * stride;
        }
        for (std::int64_t x = 0; x < w && written < outPixels; ++x) {
            unsigned char* dst = window.data();
            if (x >= left && x + right < w) {
                const std::size_t start = static_cast<std::size_t>(x - left) * pixelBytes;
                for (std::size_t i = 0; i < windowRows; ++i, dst += windowRowBytes) {
                    CopyRun(dst, rows[i] + start, windowRowBytes);
                }
            } else {
                for (std::size_t i = 0; i < windowRows; ++i) {
                    for (std::int64_t j = -left; j <= right; ++j, dst += pixelBytes) {
                        const std::int64_t sx = EdgeIndex(x + j, w, edgeMode);
                        std::memcpy(dst, rows[i] + static_cast<std::size_t>(sx) * pixelBytes,
                                    pixelBytes);
                    }
                }
            }
            const int count = kernel(out + written * outPixelBytes, window.data(), userData);
            if (count > 0) {
                const std::size_t room = outPixels - written;
                written +=
                    static_cast<std::size_t>(count) < room ? static_cast<std::size_t>(count) : room;
            }
        }
    }

    std::free(pixels);
    pixels = out;
    width = outWidth;
    height = outHeight;
    components = outBytesPerPixel;
    return IMAGE_OK;
}

unsigned char* MakeGreyPlane(const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                             std::int32_t components) {
    if (pixels == nullptr || components < 3) return nullptr;
    const std::size_t count = PlainImageBytes(width, height, 1);
    if (count == 0 || count > SIZE_MAX / static_cast<std::size_t>(components)) return nullptr;
    unsigned char* grey = static_cast<unsigned char*>(std::malloc(count));
    if (grey == nullptr) return nullptr;
    const auto step = static_cast<std::size_t>(components);
    const unsigned char* p = pixels;
    for (std::size_t i = 0; i < count; ++i, p += step) {
        grey[i] = static_cast<unsigned char>((77u * p[0] + 151u * p[1] + 28u * p[2] + 128u) >> 8);
    }
    return grey;
}

int ToGreyscale(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components) {
    unsigned char* grey = MakeGreyPlane(pixels, width, height, components);
    if (grey == nullptr) return IMAGE_BAD_ARGUMENT;
    std::free(pixels);
    pixels = grey;
    components = 1;
    return IMAGE_OK;
}
