// Writing the generated 8-bit PNG files (the image library's writer): grey (1 byte per pixel) or
// RGB (3 bytes per pixel), rows from the top. No time, text or gamma chunk is written and the
// compression settings are fixed, so the same pixels always give the same file.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image.h"
#include "image/write_png.h"

namespace texgen {

// True when the whole file was written. `components` is 1 or 3; pixels holds
// width * height * components bytes.
inline bool WritePng(const char* path, const std::vector<std::uint8_t>& pixels, int width, int height,
                     int components) {
    if ((components != 1 && components != 3) || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             static_cast<std::size_t>(components)) {
        return false;
    }
    return WritePNG(path, pixels.data(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    components) == IMAGE_OK;
}

}  // namespace texgen
