// Inserting, removing and reversing channels (see channels.h). Insertion and removal build the new
// image in a new buffer and swap it in only when everything succeeded.
#include "image/channels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "image/failure_reason.h"
#include "image/image.h"
#include "image/mipmap.h"

namespace {

// The buffer comes from malloc because the callers release the old pixels with std::free and hand
// this one on as the image's new pixels. Whoever holds the image then owns it.
unsigned char* Allocate(std::size_t bytes) {
    auto* out = static_cast<unsigned char*>(std::malloc(bytes));
    if (out == nullptr) SetImageFailureReason("out of memory for %zu bytes", bytes);
    return out;
}

// Inserts one byte per pixel at k, from `plane` (step 1) or a constant (plane null).
int Insert(unsigned char*& pixels, std::uint32_t width, std::uint32_t height,
           std::int32_t& components, const unsigned char* plane, unsigned char value, int k) {
    // An image that already has CHANNEL_MAX_COMPONENTS channels is refused, so 254 components is
    // the largest input and 255 the largest result.
    if (pixels == nullptr || components < 1 || components >= CHANNEL_MAX_COMPONENTS) {
        return IMAGE_BAD_ARGUMENT;
    }
    // k equal to components is allowed and appends the new byte after the last channel.
    if (k < 0 || k > components) {
        SetImageFailureReason("channel position %d outside 0 to %d", k, components);
        return IMAGE_BAD_ARGUMENT;
    }
    // With one component the byte count is the pixel count. The larger output size is checked as
    // well before anything is allocated.
    const std::size_t count = PlainImageBytes(width, height, 1);
    const std::size_t outBytes = PlainImageBytes(width, height, components + 1);
    if (count == 0 || outBytes == 0) return IMAGE_BAD_ARGUMENT;
    unsigned char* out = Allocate(outBytes);
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;
    const auto c = static_cast<std::size_t>(components);
    const auto before = static_cast<std::size_t>(k);
    const unsigned char* src = pixels;
    unsigned char* dst = out;
    // For RGB and k = 1, each pixel copies R, writes the new byte, then copies G and B, so dst
    // moves 4 bytes while src moves 3.
    for (std::size_t i = 0; i < count; ++i, src += c) {
        std::memcpy(dst, src, before);
        dst += before;
        *dst++ = plane != nullptr ? plane[i] : value;
        std::memcpy(dst, src + before, c - before);
        dst += c - before;
    }
    // The old buffer is freed only after the loop, so until here a failure leaves the caller's
    // image whole, and `plane` may even point into the old pixels.
    std::free(pixels);
    pixels = out;
    components += 1;
    return IMAGE_OK;
}

}  // namespace

int InsertChannel(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, const unsigned char* plane, int k) {
    // Insert takes a null plane to mean a constant, so without this test a missing plane would
    // silently fill the channel with 0.
    if (plane == nullptr) return IMAGE_BAD_ARGUMENT;
    return Insert(pixels, width, height, components, plane, 0, k);
}

int InsertConstantChannel(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                          std::int32_t& components, int value, int k) {
    // The range is tested before the cast to a byte, which would turn 256 into 0.
    if (value < 0 || value > 255) {
        SetImageFailureReason("channel value %d outside 0 to 255", value);
        return IMAGE_BAD_ARGUMENT;
    }
    return Insert(pixels, width, height, components, nullptr, static_cast<unsigned char>(value), k);
}

int RemoveChannel(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, int k) {
    if (pixels == nullptr || components < 2) return IMAGE_BAD_ARGUMENT;
    // Unlike insertion, k must name an existing channel, so k equal to components is refused.
    if (k < 0 || k >= components) {
        SetImageFailureReason("channel position %d outside 0 to %d", k, components - 1);
        return IMAGE_BAD_ARGUMENT;
    }
    const std::size_t count = PlainImageBytes(width, height, 1);
    // Checking the input size is enough here: the output has one byte less per pixel, so its size
    // cannot overflow either.
    const std::size_t inBytes = PlainImageBytes(width, height, components);
    if (count == 0 || inBytes == 0) return IMAGE_BAD_ARGUMENT;
    const auto c = static_cast<std::size_t>(components);
    unsigned char* out = Allocate(count * (c - 1));
    if (out == nullptr) return IMAGE_BAD_ARGUMENT;
    const auto before = static_cast<std::size_t>(k);
    const unsigned char* src = pixels;
    unsigned char* dst = out;
    // For RGBA and k = 3, three bytes are copied, the fourth is skipped and the second copy has
    // length 0.
    for (std::size_t i = 0; i < count; ++i, src += c) {
        std::memcpy(dst, src, before);
        dst += before;
        std::memcpy(dst, src + before + 1, c - before - 1);
        dst += c - before - 1;
    }
    std::free(pixels);
    pixels = out;
    components -= 1;
    return IMAGE_OK;
}

int ReverseChannels(unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                    std::int32_t components) {
    if (pixels == nullptr) return IMAGE_BAD_ARGUMENT;
    // The byte count is a multiple of the component count, so the loop ends exactly on a pixel
    // boundary.
    const std::size_t n = PlainImageBytes(width, height, components);
    if (n == 0) return IMAGE_BAD_ARGUMENT;
    const auto c = static_cast<std::size_t>(components);
    for (std::size_t i = 0; i < n; i += c) std::reverse(pixels + i, pixels + i + c);
    return IMAGE_OK;
}
