// Byte-by-byte arithmetic on raw image buffers. Each operation works on components x width x height
// bytes (the three counts as the Image fields hold them), in place on the first buffer; a and b
// below are a byte of the first and of the second buffer.
//
// Every operation returns IMAGE_OK, or IMAGE_BAD_ARGUMENT and changes nothing for a null buffer, a
// zero side, components below 1, counts whose product overflows, or an argument named below.
#pragma once

#include <cstdint>

// 255 - a.
int InvertImage(unsigned char* a, std::int32_t components, std::uint32_t width,
                std::uint32_t height);
// min(a + b, 255).
int AddImages(unsigned char* a, const unsigned char* b, std::int32_t components,
              std::uint32_t width, std::uint32_t height);
// max(a - b, 0).
int SubtractImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                   std::uint32_t width, std::uint32_t height);
// (a x b) / 256.
int MultiplyImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                   std::uint32_t width, std::uint32_t height);
// (t x b + (255 - t) x a) / 256; a weight t outside 0 to 255 is a bad argument.
int BlendImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                std::uint32_t width, std::uint32_t height, int t);
// o + (ka x a + kb x b) / d, limited to 0 to 255 (a negative offset or weight cannot wrap below
// 0); the division truncates towards zero and is done before the offset is added. d = 0 is a bad
// argument.
int CombineImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                  std::uint32_t width, std::uint32_t height, int ka, int kb, int d, int o);
// 255 where lo <= a <= hi, else 0.
int ThresholdImage(unsigned char* a, std::int32_t components, std::uint32_t width,
                   std::uint32_t height, int lo, int hi);
// A new malloc'd copy of the counted bytes of `source` in `copy` (which the caller frees); on
// failure (a failed allocation included) `copy` is left as it was.
int CopyImage(const unsigned char* source, unsigned char*& copy, std::int32_t components,
              std::uint32_t width, std::uint32_t height);
