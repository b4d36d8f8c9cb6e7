// Writing plain 8-bit images as PNG files through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Text chunks (keyword, Latin-1 text) a PNG carries before its image data.
using PngText = std::vector<std::pair<std::string, std::string>>;

// Writes `pixels` (width x height x components bytes, rows from the top, or from the bottom when
// `bottomUp` is set, as glReadPixels returns them) to `path`: 1 component grey, 2 grey + alpha,
// 3 RGB, 4 RGBA. Returns IMAGE_OK, IMAGE_CANNOT_OPEN when the file cannot be created,
// IMAGE_BAD_ARGUMENT for an empty image or another component count, IMAGE_DECODE_FAILED when
// libpng reports an error. `text`, when given, is written as tEXt chunks before the image data
// (keywords of 1 to 79 characters; libpng refuses others).
int WritePNG(const char* path, const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
             int components, bool bottomUp = false, const PngText* text = nullptr);
