// The nearest-pixel and cubic modes of ResizeImage (image/resize.h), which dispatches to them.
// Both take the Image fields by reference and replace the buffer only on success, with the same
// checks and results as ResizeImage.
//
// Nearest: output pixel (x, y) copies input pixel (x (W - 1) / (W' - 1), y (H - 1) / (H' - 1)).
// Cubic: the position is x (W - 1) 128 / (W' - 1) (7 fractional bits; likewise y), and each byte
// interpolates the 4 x 4 pixels around it, first along the four rows and then along the column,
// with CubicInterpolate; only the final value is limited to 0 to 255. Neighbours beyond the
// image's border repeat the border pixel.
// An output side of 1 takes the first source column (or row), as the bilinear mode does: the
// formulas would divide by zero there.
#pragma once

#include <cstdint>

// (f (f ((p0 - p1) 128 + (f - 128)(p1 + p3 - p0 - p2)) + (p2 - p0) 16384) + p1 2^21) >> 21 with
// an arithmetic (flooring) shift: the cubic through p0 .. p3 at fraction f / 128 (0 to 127)
// between p1 and p2.
std::int64_t CubicInterpolate(std::int64_t p0, std::int64_t p1, std::int64_t p2, std::int64_t p3,
                              std::int64_t f);

int ResizeNearest(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, std::uint32_t newWidth, std::uint32_t newHeight);

int ResizeCubic(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, std::uint32_t newWidth, std::uint32_t newHeight);
