// Shared by the reader fuzz targets: smaller limits than the readers' defaults (so that a tiny
// input cannot ask for seconds of decoding), and the contract check made on every result.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "image/dxt.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/readers.h"

constexpr ReadLimits FUZZ_READ_LIMITS{4096, std::size_t{16} << 20};

// Bytes of the delivered buffer: plain pixels, or the S3TC blocks, of every level it holds.
inline std::size_t DeliveredBytes(std::uint32_t width, std::uint32_t height,
                                  std::int32_t components, std::uint32_t format) {
    if (ImageKind(format) != IMAGE_PLAIN) return DxtDataBytes(width, height, format);
    return PlainLevelsBytes(width, height, components, HeldLevelCount(width, height, format));
}

[[noreturn]] inline void ContractBroken(const char* what) {
    std::fprintf(stderr, "reader contract broken: %s\n", what);
    std::abort();
}

inline void CheckReaderResult(int result, const unsigned char* pixels, std::uint32_t width,
                              std::uint32_t height, std::int32_t components, std::uint32_t format,
                              const ReadLimits& limits = FUZZ_READ_LIMITS) {
    if (result != IMAGE_OK) {
        if (pixels != nullptr) ContractBroken("a failure left a buffer");
        if (result < IMAGE_CANNOT_OPEN || result > IMAGE_BAD_ARGUMENT)
            ContractBroken("unknown result");
        return;
    }
    if (pixels == nullptr) ContractBroken("success without a buffer");
    if (width == 0 || height == 0 || width > limits.maxSide || height > limits.maxSide) {
        ContractBroken("sides out of range");
    }
    if (components < 1 || components > 4) ContractBroken("components out of range");
    if (ImageKind(format) > IMAGE_DXT5) ContractBroken("unknown format kind");
    const std::size_t bytes = DeliveredBytes(width, height, components, format);
    if (bytes > limits.maxBytes) ContractBroken("buffer beyond the limit");
    // The whole claimed buffer must be readable: its last byte and one byte per page (AddressSanitizer
    // stops at the first out-of-bounds read). Not every byte: a tiny run-length file may rightly
    // fill a buffer of 100 MB, and summing it all would take the fuzzer seconds per input.
    unsigned sum = pixels[bytes - 1];
    for (std::size_t i = 0; i < bytes; i += 4096) sum += pixels[i];
    volatile unsigned sink = sum;
    (void)sink;
}
