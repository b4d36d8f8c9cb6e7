// The pixel buffer of a plain image, sized and checked once for the TGA, PCX and BMP readers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/readers.h"

// Allocates width x height x components bytes (zero-filled when `zeroed`) after checking the
// sides and the size against `limits`. IMAGE_OK with `buffer` set; otherwise the failure's code
// with its reason set (IMAGE_DECODE_FAILED for a side of 0 or no memory, IMAGE_UNSUPPORTED for an
// image beyond the limits) and `buffer` null.
int NewPlainBuffer(std::uint32_t width, std::uint32_t height, int components,
                   const ReadLimits& limits, bool zeroed, unsigned char*& buffer);

// Little-endian 16-bit word at b (two readable bytes).
inline std::uint16_t LoadU16LE(const std::uint8_t* b) {
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}
