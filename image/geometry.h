// Geometric operations on plain images: mirror, flip, transpose and rotation. Each takes the Image
// fields (image/image.h) by reference and returns IMAGE_OK, or IMAGE_BAD_ARGUMENT without a change
// for no pixels, a zero side, components below 1, sizes that overflow, a failed allocation, or an
// unknown size mode.
#pragma once

#include <cstdint>

constexpr int ROTATE_FIT = 0;   // the output holds the whole rotated image
constexpr int ROTATE_KEEP = 1;  // the output keeps the input's size (corners are cut)

// Largest side RotateImage accepts, so that its 10-bit fixed-point positions cannot overflow.
constexpr std::uint32_t ROTATE_MAX_SIDE = 1u << 20;

// Reverses the order of the pixels in every row (in place).
int MirrorImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components);

// Reverses the order of the rows (in place).
int FlipImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
              std::int32_t& components);

// Output pixel (row y, column x) is input pixel (row x, column y); width and height are exchanged.
int TransposeImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                   std::int32_t& components);

// Rotates by `angle` radians about the image's centre, counter-clockwise as the image is shown
// (rows from the top): a quarter turn makes output pixel (column x, row y) input pixel
// (column width - 1 - y, row x), which is FlipImage of TransposeImage.
//
// With c = trunc(1024 cos angle) and s = trunc(1024 sin angle), ROTATE_FIT makes the output
// (w|c| + h|s| + 512) >> 10 by (w|s| + h|c| + 512) >> 10 pixels, the bounding box of the rotated
// image; ROTATE_KEEP keeps w x h. Output pixel (X, Y), taken from the output's centre as
// x = X - (w' - 1) / 2 and y = Y - (h' - 1) / 2, samples the input at
//   u = x c - y s + (w - 1) 512,  v = x s + y c + (h - 1) 512   (10 fractional bits),
// i.e. the centres of the two images coincide and pixel centres sit on whole positions. A
// position outside the input's pixel centres gives a black (all-zero) pixel; inside, the four
// pixels around it are blended with 10-bit weights and the sum divided by 2^20 (truncated).
// Neighbours of weight 0 are not read, so nothing outside the input is touched.
int RotateImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, float angle, int sizeMode);
