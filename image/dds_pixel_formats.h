// Uncompressed DDS pixels described by bit masks, turned into plain pixels.
#pragma once

#include <cstdint>

#include "image/dds_format.h"

// Converts one level of width x height pixels of masks.bitCount / 8 bytes each (little-endian,
// rows from the top, no padding) at `source` into plain pixels of `components` bytes at
// `destination`. Each channel's bits are widened or narrowed to 8 bits with rounding
// (v x 255 / max); a colour channel without a mask gives 0, alpha without a mask 255. 1 component:
// the red (luminance) channel; 3: red, green, blue; 4: those and alpha, where a luminance value
// fills all three colour channels. The masks must have passed ClassifyDdsPixelFormat.
void ConvertMaskedLevel(unsigned char* destination, const unsigned char* source,
                        std::uint32_t width, std::uint32_t height, const DdsMasks& masks,
                        std::int32_t components);
