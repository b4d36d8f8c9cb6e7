// NewPlainBuffer (plain_buffer.h).
#include "image/plain_buffer.h"

#include <cstdlib>

#include "image/failure_reason.h"

// Both limit checks come before the allocation, so a refused size costs no memory; the buffer is
// from the C heap and the caller releases it with std::free.
int NewPlainBuffer(std::uint32_t width, std::uint32_t height, int components,
                   const ReadLimits& limits, bool zeroed, unsigned char*& buffer) {
    buffer = nullptr;
    if (width == 0 || height == 0) {
        SetImageFailureReason("empty image (%u x %u)", width, height);
        return IMAGE_DECODE_FAILED;
    }
    // Widened to 64 bits first: in 32 bits, 65536 x 65536 x 4 would wrap to 0 and pass the byte
    // limit.
    const std::uint64_t bytes = std::uint64_t{width} * height * static_cast<unsigned>(components);
    if (width > limits.maxSide || height > limits.maxSide || bytes > limits.maxBytes) {
        SetImageFailureReason("image of %u x %u is larger than the reader takes", width, height);
        return IMAGE_UNSUPPORTED;
    }
    const auto n = static_cast<std::size_t>(bytes);
    // ReadBMPBytes asks for zeroes for RLE data, whose skipped pixels must come out black.
    buffer = static_cast<unsigned char*>(zeroed ? std::calloc(n, 1) : std::malloc(n));
    if (buffer == nullptr) {
        SetImageFailureReason("no memory for %zu bytes of pixels", n);
        return IMAGE_DECODE_FAILED;
    }
    return IMAGE_OK;
}
