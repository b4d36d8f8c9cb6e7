// Resampling a plain image (see resize.h); the bilinear rule itself is in resize_bilinear.cpp.
#include "image/resize.h"

#include <cstdlib>

#include "image/failure_reason.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/resize_bilinear.h"
#include "image/resize_modes.h"

// Dispatches on `mode`: nearest and cubic are handed over whole, while bilinear is checked and run
// here. The bilinear result is built in a second buffer, so every failure leaves the caller's
// image as it was.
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
    // A negative count must stop here, since the cast to size_t below would make it huge.
    if (pixels == nullptr || components < 1) return IMAGE_BAD_ARGUMENT;
    // With sides up to 2^24, the position product i * (from - 1) * 256 in Taps stays below 2^56,
    // within its 64 bits.
    if (width > RESIZE_MAX_SIDE || height > RESIZE_MAX_SIDE || newWidth > RESIZE_MAX_SIDE ||
        newHeight > RESIZE_MAX_SIDE) {
        return IMAGE_BAD_ARGUMENT;
    }
    const std::size_t inBytes = PlainImageBytes(width, height, components);
    const std::size_t outBytes = PlainImageBytes(newWidth, newHeight, components);
    if (inBytes == 0 || outBytes == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = static_cast<unsigned char*>(std::malloc(outBytes));
    if (out == nullptr) {
        SetImageFailureReason("no memory for %zu bytes of pixels", outBytes);
        return IMAGE_BAD_ARGUMENT;
    }

    // False means the column or row tables could not be allocated.
    if (!ResampleBilinear(pixels, width, height, static_cast<std::size_t>(components), out,
                          newWidth, newHeight)) {
        std::free(out);
        return IMAGE_BAD_ARGUMENT;
    }

    // Freed only now because the resampling reads it; `pixels` must therefore come from malloc.
    std::free(pixels);
    pixels = out;
    width = newWidth;
    height = newHeight;
    return IMAGE_OK;
}
