// Resampling a plain image to a new size.
//
// ResizeImage takes the Image fields by reference and replaces the buffer (new one allocated, old
// one freed, `width` and `height` updated) only on success. RESIZE_BILINEAR works in fixed point
// with 8 fractional bits and maps the first and last output rows and columns onto the first and
// last source ones:
//   row y:    sy = y (H - 1) 256 / (H' - 1), minus 1 for the last row, so the last output row is
//             1/256 of source row H - 2 and 255/256 of row H - 1;
//   column x: sx = x (W - 1) 256 / (W' - 1), with no such adjustment (the last column has weight 0
//             on its right-hand neighbour, which is not read);
//   each byte: (p00 (256 - fx)(256 - fy) + p10 fx (256 - fy) + p01 (256 - fx) fy
//               + p11 fx fy) / 65536.
// An output side of 1, and a source side of 1, take the first source row (or column) alone: the
// formulas above would divide by zero or reach past a one-row image.
#pragma once

#include <cstdint>

constexpr int RESIZE_NEAREST = 0;  // image/resize_modes.h
constexpr int RESIZE_BILINEAR = 1;
constexpr int RESIZE_CUBIC = 2;    // image/resize_modes.h

// Largest side ResizeImage accepts (source or output), so that no position product overflows.
constexpr std::uint32_t RESIZE_MAX_SIDE = 1u << 24;

// Returns IMAGE_OK; IMAGE_BAD_ARGUMENT (nothing changed) for no pixels, a zero side, components
// below 1, a side above RESIZE_MAX_SIDE, a size that overflows or a failed allocation;
// IMAGE_UNSUPPORTED for an unknown mode.
int ResizeImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, std::uint32_t newWidth, std::uint32_t newHeight,
                int mode);
