// The bridge from the five loose Image fields to one Image.
//
// The readers and operations keep their signature of five references (pixels, width, height,
// components, format) for the callers that hold the fields apart, such as the texture objects.
// Each such form is a thin adapter: it gathers the fields into an Image, runs the Image form and
// writes every field back, whatever the result, so the caller sees what the Image form left.
#pragma once

#include <cstdint>
#include <type_traits>

#include "image/image.h"

template <typename Operation>
auto OnImageFields(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                   std::int32_t& components, std::uint32_t& format, Operation&& operation) {
    Image image{pixels, width, height, components, format};
    struct WriteBack {
        Image& image;
        unsigned char*& pixels;
        std::uint32_t& width;
        std::uint32_t& height;
        std::int32_t& components;
        std::uint32_t& format;
        ~WriteBack() {
            pixels = image.pixels;
            width = image.width;
            height = image.height;
            components = image.components;
            format = image.format;
        }
    } writeBack{image, pixels, width, height, components, format};
    return operation(image);
}

// The same for operations that take four fields (no format word).
template <typename Operation>
auto OnImageFields(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                   std::int32_t& components, Operation&& operation) {
    std::uint32_t format = IMAGE_PLAIN;
    return OnImageFields(pixels, width, height, components, format,
                         static_cast<Operation&&>(operation));
}
