// Writing S3TC-compressed DDS files with the whole mipmap chain.
//
// EncodeDds takes one RGBA image (rows from the top, 4 bytes per pixel, both sides powers of two),
// builds every mipmap level down to 1 x 1 with a rounded 2 x 2 box filter, compresses each level
// block by block with libsquish (DXT1 ignores alpha; DXT5 keeps it) and returns the file: the
// 4-byte signature, the 124-byte header (size 124, flags CAPS|HEIGHT|WIDTH|PIXELFORMAT|MIPMAPCOUNT|
// LINEARSIZE, the level-0 byte size as linear size, the level count, a 32-byte pixel format with
// the FOURCC flag and "DXT1"/"DXT5", caps TEXTURE|COMPLEX|MIPMAP) and the levels from the largest
// down. Compression is single-threaded and uses one fixed setting (iterative cluster fit, uniform
// colour weights), so the bytes depend on the pixels only. An empty result means bad arguments.
#pragma once

#include <cstdint>
#include <vector>

namespace texgen {

enum class DdsKind { Dxt1, Dxt5 };

std::vector<std::uint8_t> EncodeDds(const std::vector<std::uint8_t>& rgba, int width, int height,
                                    DdsKind kind);

// The next level of an RGBA image: each side halved (a side of 1 stays 1), each channel the
// rounded mean of the 2 x 2 (or 2 x 1) source pixels.
std::vector<std::uint8_t> HalveRgba(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace texgen
