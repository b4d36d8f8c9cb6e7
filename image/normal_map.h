// Height maps to normal maps.
//
// MakeNormalMap turns a grey height map (or an RGB one, made grey first) into an RGB image with
// one encoded surface normal per pixel, and marks the texture's mipmap flags with MIP_NORMAL_MAP
// so that the upload renormalises its mipmap levels. A normal (nx, ny, nz) is stored as the bytes
// trunc(127.5 x (n + 1)): 0 stands for -1, 255 for +1, 127 for 0; x in red, y in green, z in blue.
// x points to where the height falls from left to right, y to where it falls from top to bottom.
// A flat map gives (127, 127, 255); a slope of 32 grey levels per pixel tilts the normal by 45
// degrees.
#pragma once

#include <cstdint>

#include "image/image.h"

// The 3 x 3 kernel of MakeNormalMap, for FilterImage on 1-byte pixels; writes 3 bytes, returns 1.
// From the Sobel sums gx (left minus right) and gy (top minus bottom) of the window h[i][j]:
// g = trunc(1044480 / sqrt(gx^2 + gy^2 + 65536)), bytes (g gx + 0xFF000) >> 13,
// (g gy + 0xFF000) >> 13 and (g + 4080) >> 5.
int NormalMapKernel(unsigned char* out, const unsigned char* window, int userData);

// Replaces a 1- or 3-component height map by its 3-component normal map (edges clamped) and sets
// MIP_NORMAL_MAP in `mipFlags`. Returns false and changes nothing when there are no pixels, a side
// is zero, the data is not plain (S3TC blocks are no height map: decode them first), the image
// has another number of components (RGBA and two-channel maps are refused), or memory runs out.
// Of a plain mipmap chain only level 0 is used; `format` then loses IMAGE_HAS_MIPMAPS, since the
// new buffer holds that level alone (the upload builds renormalised levels from it).
bool MakeNormalMap(Image& image, std::uint32_t& mipFlags);
bool MakeNormalMap(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                   std::int32_t& components, std::uint32_t& format, std::uint32_t& mipFlags);
