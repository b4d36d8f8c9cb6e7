// The bilinear resampling of ResizeImage (the fixed-point rule in resize.h), into a caller's
// buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes newWidth x newHeight pixels of `components` bytes to `out`, resampled from the
// width x height image at `pixels`. All sides at least 1; reads no byte outside the source.
// False, with `out` unwritten, when its working tables cannot be allocated.
bool ResampleBilinear(const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                      std::size_t components, unsigned char* out, std::uint32_t newWidth,
                      std::uint32_t newHeight);

// The widest vector instructions ResampleBilinear uses: by default the widest the processor has
// (AVX2 or SSE2). Tests narrow it to check every path against the rule; all give the same bytes.
enum class ResampleVectors { None, Sse2, Widest };
void SetResampleVectorsForTesting(ResampleVectors vectors);
