// Resampling a plain image (see resize.h); the bilinear rule itself is in resize_bilinear.cpp.
#include "image/resize.h"

#include <cstdlib>

#include "image/failure_reason.h"
#include "image/image.h"
#include "image/image_fields.h"
#include "image/mipmap.h"
#include "image/resize_bilinear.h"
#include "image/resize_modes.h"

int ResizeImage(Image& image, std::uint32_t newWidth, std::uint32_t newHeight, int mode) {
    if (mode == RESIZE_NEAREST) {
        return ResizeNearest(image, newWidth, newHeight);
    }
    if (mode == RESIZE_CUBIC) {
        return ResizeCubic(image, newWidth, newHeight);
    }
    if (mode != RESIZE_BILINEAR) return IMAGE_UNSUPPORTED;
    if (image.pixels == nullptr || image.components < 1) return IMAGE_BAD_ARGUMENT;
    if (image.width > RESIZE_MAX_SIDE || image.height > RESIZE_MAX_SIDE ||
        newWidth > RESIZE_MAX_SIDE || newHeight > RESIZE_MAX_SIDE) {
        return IMAGE_BAD_ARGUMENT;
    }
    const std::size_t inBytes = PlainImageBytes(image.width, image.height, image.components);
    const std::size_t outBytes = PlainImageBytes(newWidth, newHeight, image.components);
    if (inBytes == 0 || outBytes == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = static_cast<unsigned char*>(std::malloc(outBytes));
    if (out == nullptr) {
        SetImageFailureReason("no memory for %zu bytes of pixels", outBytes);
        return IMAGE_BAD_ARGUMENT;
    }

    if (!ResampleBilinear(image.pixels, image.width, image.height,
                          static_cast<std::size_t>(image.components), out, newWidth, newHeight)) {
        std::free(out);
        return IMAGE_BAD_ARGUMENT;
    }

    std::free(image.pixels);
    image.pixels = out;
    image.width = newWidth;
    image.height = newHeight;
    return IMAGE_OK;
}

int ResizeImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, std::uint32_t newWidth, std::uint32_t newHeight,
                int mode) {
    return OnImageFields(pixels, width, height, components, [&](Image& image) {
        return ResizeImage(image, newWidth, newHeight, mode);
    });
}
