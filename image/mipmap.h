// Mipmap levels of plain images: the 2 x 2 box filter, its renormalising variant for normal maps,
// and the size arithmetic of levels and chains. Nothing here calls GL (BuildMipmaps, which
// uploads the levels, is in image/upload.h).
//
// Level sizes: each level halves each side that is greater than 1 (integer division), a side of 1
// stays 1, down to the 1 x 1 level. So a 4 x 1 image has the levels 4 x 1, 2 x 1 and 1 x 1, and
// an odd side drops its last column or row, as GL's own level sizes do.
#pragma once

#include <cstddef>
#include <cstdint>

// The side of the next smaller level.
inline std::uint32_t MipLevelSide(std::uint32_t side) { return side > 1 ? side / 2 : side; }

// width x height x bytesPerPixel; 0 when an argument is 0 or negative or the product overflows.
std::size_t PlainImageBytes(std::uint32_t width, std::uint32_t height, std::int32_t bytesPerPixel);

// Bytes of a whole plain chain, level 0 down to 1 x 1: bytesPerPixel x (1 + the sum of w x h over
// the levels above 1 x 1). 0 for a zero side, bytesPerPixel below 1, or overflow.
std::size_t MipChainSize(std::uint32_t width, std::uint32_t height, std::int32_t bytesPerPixel);

// Levels of a whole chain from width x height down to 1 x 1 (256 x 128: 9); 0 for a zero side.
std::uint32_t MipLevelCount(std::uint32_t width, std::uint32_t height);

// Levels an image's buffer holds by its format word: the whole chain with IMAGE_HAS_MIPMAPS,
// the count of a chain held in part, else 1.
std::uint32_t HeldLevelCount(std::uint32_t width, std::uint32_t height, std::uint32_t format);

// Bytes of the first `levels` levels of a plain chain; 0 for a zero side, bytesPerPixel below 1,
// levels 0 or overflow. Levels beyond 1 x 1 count nothing.
std::size_t PlainLevelsBytes(std::uint32_t width, std::uint32_t height, std::int32_t bytesPerPixel,
                             std::uint32_t levels);

// One 2 x 2 reduction step from a `width` x `height` level of `components` bytes per pixel into
// MipLevelSide(width) x MipLevelSide(height) pixels at `destination` (which must not overlap the
// source). Destination pixel (x, y) averages source pixels (2x, 2y), (2x + dx, 2y), (2x, 2y + dy)
// and (2x + dx, 2y + dy), where dx is 1 when the source width is at least 2 and 0 otherwise (dy
// likewise), so a side of 1 averages a pixel with itself. Each channel is (a + b + c + d + 2) / 4.
//
// With MIP_NORMAL_MAP in `mipFlags` and 3 or 4 components, the first three channels are
// encoded normals: s = (sum of the four bytes) - 510 per channel, r = FastInvSqrt(sx^2 + sy^2 +
// sz^2) and each byte trunc((r s + 1) x 127.5), the averaged direction at unit length (a fourth
// channel, if any, is box-averaged). Other channel counts ignore the flag.
// Does nothing for null buffers, a zero side or components below 1.
void DownsampleImage(unsigned char* destination, const unsigned char* source, std::uint32_t width,
                     std::uint32_t height, std::int32_t components, std::uint32_t mipFlags);
