// Writing 8-bit PNG files with libpng: grey (1 byte per pixel) or RGB (3 bytes per pixel), rows
// from the top. No time, text or gamma chunk is written and the compression settings are fixed,
// so the same pixels always give the same file.
#pragma once

#include <cstdint>
#include <vector>

namespace texgen {

// True when the whole file was written. `components` is 1 or 3; pixels holds
// width * height * components bytes.
bool WritePng(const char* path, const std::vector<std::uint8_t>& pixels, int width, int height,
              int components);

}  // namespace texgen
