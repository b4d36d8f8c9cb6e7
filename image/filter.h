// The neighbourhood-filter driver and the grey conversion.
//
// FilterImage hands every pixel's neighbourhood (its "window") to a kernel function and collects
// what the kernel writes into a new image. The window of the pixel at (column c, row r) is a
// contiguous buffer of (left + right + 1) x (up + down + 1) pixels of `components` bytes, rows
// r - up .. r + down from the top, columns c - left .. c + right within a row, no padding. For a
// 3 x 3 window (all extents 1) the pixel at window row i, column j starts at byte (3i + j) x
// components. Window pixels outside the image follow the edge mode:
//   EDGE_CLAMP  the nearest pixel inside (row and column clamped separately);
//   EDGE_WRAP   the image repeats (row -1 is the bottom row, column -1 the rightmost column).
//
// The kernel is called once per input pixel, rows from the top, pixels from the left, with the
// current output position; it writes its output pixel(s) there and returns how many it wrote.
// The driver guarantees room for one output pixel at every call, which is why it refuses an
// output with fewer pixels than the input. A kernel returning more than 1 may write only as many
// pixels as are left; the driver stops calling it when the output is full.
//
// Every operation takes an Image (image/image.h) or its fields apart, works on plain data only,
// and replaces `pixels` (new buffer, old one freed) only on success; on failure the image is left
// exactly as it was.
#pragma once

#include <cstdint>

#include "image/image.h"

constexpr int EDGE_CLAMP = 0;
constexpr int EDGE_WRAP = 1;

// Largest extent FilterImage accepts: far beyond any real kernel, small enough that no window
// size overflows.
constexpr int FILTER_MAX_EXTENT = 1 << 12;

// out: where this pixel's output goes; window: the neighbourhood; userData: the caller's value.
// Returns the number of output pixels written (every kernel of the library writes 1).
using FilterKernel = int (*)(unsigned char* out, const unsigned char* window, int userData);

// Runs `kernel` over every pixel and replaces the image by its output of outWidth x outHeight
// pixels of outBytesPerPixel bytes (bytes the kernels leave unwritten are zero). Returns IMAGE_OK,
// or IMAGE_BAD_ARGUMENT (nothing changed) for no pixels or kernel, a zero side, components or
// output bytes below 1, an extent below 0 or above FILTER_MAX_EXTENT, an unknown edge mode, an
// output with fewer pixels than the input, sizes that overflow, or a failed allocation. EDGE_WRAP
// also works for extents larger than the image (it repeats as often as needed).
int FilterImage(Image& image, FilterKernel kernel, int left, int up, int right, int down,
                int edgeMode, std::uint32_t outWidth, std::uint32_t outHeight,
                std::int32_t outBytesPerPixel, int userData);
int FilterImage(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components, FilterKernel kernel, int left, int up, int right,
                int down, int edgeMode, std::uint32_t outWidth, std::uint32_t outHeight,
                std::int32_t outBytesPerPixel, int userData);

// Turns an image of 3 or more components into a 1-byte grey image: each pixel becomes
// (77 R + 151 G + 28 B + 128) / 256 of its first three bytes. IMAGE_BAD_ARGUMENT (nothing changed)
// for fewer than 3 components, no pixels, a zero side, or sizes that cannot be allocated.
int ToGreyscale(Image& image);
int ToGreyscale(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                std::int32_t& components);

// The grey plane of `width` x `height` pixels of `components` (>= 3) bytes, as ToGreyscale makes
// it, in a new malloc'd buffer; null when the size overflows or the allocation fails.
unsigned char* MakeGreyPlane(const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                             std::int32_t components);
