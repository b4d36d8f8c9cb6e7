// The normal-map computation of MakeNormalMap, a row at a time.
//
// NormalMapKernel (normal_map.h) states the rule per 3 x 3 window; these routines give the same
// bytes without building windows: the Sobel sums of a whole row come from two column sums of its
// three source rows, and the normals of many pixels are encoded at once.
#pragma once

#include <cstddef>
#include <cstdint>

// Encodes `count` pairs of Sobel sums (gx, gy, each in -1020..1020) as normal bytes: pixel i gets
// the three bytes NormalMapKernel writes for those sums, at out + 3i. Writes exactly 3 x count
// bytes.
void EncodeSobelNormals(const std::int16_t* gx, const std::int16_t* gy, std::size_t count,
                        unsigned char* out);

// The normal map of a grey plane of width x height bytes with clamped edges, as FilterImage with
// NormalMapKernel makes it, in a new malloc'd buffer of width x height x 3 bytes. Null for a zero
// side, a size that overflows or a failed allocation.
unsigned char* NormalMapOfGreyPlane(const unsigned char* grey, std::uint32_t width,
                                    std::uint32_t height);
