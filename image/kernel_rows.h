// A whole-row form of the library's 3 x 3 kernels (image/kernels.h) for FilterImage.
//
// Calling a kernel through a pointer for every pixel, after filling its window, costs far more
// than the kernel's arithmetic. For the eight kernels of image/kernels.h, on 3-byte pixels with
// all extents 1 and an output of the input's size, FilterByRows computes the same bytes a row at
// a time: each of the three source rows is copied once with its edge pixels added (by the edge
// mode), and the kernel's formula runs over the row's bytes in a loop the compiler vectorises.
#pragma once

#include <cstdint>

#include "image/filter.h"

// Fills `out` (width x height x 3 bytes) as FilterImage would with `kernel`, and returns true,
// when the kernel is one of the eight and the arguments are the ones above; otherwise returns
// false and writes nothing. The other arguments are those of FilterImage, already checked.
bool FilterByRows(FilterKernel kernel, const unsigned char* pixels, std::uint32_t width,
                  std::uint32_t height, std::int32_t components, int left, int up, int right,
                  int down, int edgeMode, std::uint32_t outWidth, std::uint32_t outHeight,
                  std::int32_t outBytesPerPixel, unsigned char* out);
