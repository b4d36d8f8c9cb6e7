// Byte-by-byte arithmetic on raw buffers (see pixel_arithmetic.h). Each operation checks its
// counts once through PlainImageBytes and then runs one plain loop.
#include "image/pixel_arithmetic.h"

#include <cstdlib>
#include <cstring>

#include "image/failure_reason.h"
#include "image/image.h"
#include "image/mipmap.h"

namespace {

// The byte count of the three counts, 0 when they are unusable.
std::size_t Count(const void* a, const void* b, std::int32_t components, std::uint32_t width,
                  std::uint32_t height) {
    // One zero result covers both a null buffer and unusable counts, so callers need a single
    // test; a valid image has at least one byte, so 0 is never a real size.
    if (a == nullptr || b == nullptr) return 0;
    return PlainImageBytes(width, height, components);
}

// Narrowing comes after the limits are applied; a direct cast would keep only the low eight bits,
// turning 256 into 0.
inline unsigned char Clamp255(std::int64_t v) {
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Applies `op(a, b)` to every byte pair.
template <typename Op>
int Combine(unsigned char* a, const unsigned char* b, std::int32_t components, std::uint32_t width,
            std::uint32_t height, Op op) {
    const std::size_t n = Count(a, b, components, width, height);
    if (n == 0) return IMAGE_BAD_ARGUMENT;
    // Both bytes are read before a[i] is written, so the two pointers may be the same buffer, as
    // InvertImage and ThresholdImage pass them.
    for (std::size_t i = 0; i < n; ++i) a[i] = op(a[i], b[i]);
    return IMAGE_OK;
}

}  // namespace

int InvertImage(unsigned char* a, std::int32_t components, std::uint32_t width,
                std::uint32_t height) {
    return Combine(a, a, components, width, height,
                   [](unsigned x, unsigned) { return static_cast<unsigned char>(255 - x); });
}

int AddImages(unsigned char* a, const unsigned char* b, std::int32_t components,
              std::uint32_t width, std::uint32_t height) {
    return Combine(a, b, components, width, height, [](unsigned x, unsigned y) {
        // The bytes arrive widened to unsigned, so the sum reaches at most 510 without wrapping:
        // 200 + 100 gives 300, stored as 255.
        return static_cast<unsigned char>(x + y > 255 ? 255 : x + y);
    });
}

int SubtractImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                   std::uint32_t width, std::uint32_t height) {
    return Combine(a, b, components, width, height, [](unsigned x, unsigned y) {
        // The comparison must precede the subtraction, since 10 - 20 in unsigned arithmetic would
        // wrap to a huge value.
        return static_cast<unsigned char>(x > y ? x - y : 0);
    });
}

int MultiplyImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                   std::uint32_t width, std::uint32_t height) {
    // Dividing by 256 truncates: 128 x 128 gives 64, and 255 x 255 gives 254, so 255 is not a
    // neutral factor.
    return Combine(a, b, components, width, height,
                   [](unsigned x, unsigned y) { return static_cast<unsigned char>(x * y / 256); });
}

int BlendImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                std::uint32_t width, std::uint32_t height, int t) {
    if (t < 0 || t > 255) {
        SetImageFailureReason("blend weight %d outside 0 to 255", t);
        return IMAGE_BAD_ARGUMENT;
    }
    const auto weight = static_cast<unsigned>(t);
    return Combine(a, b, components, width, height, [weight](unsigned x, unsigned y) {
        // The weights add up to 255 but the divisor is 256, so the result is at most 254 and t = 0
        // still changes non-zero bytes: 200 becomes 199. With t = 128, x = 100 and y = 200 the sum
        // is 38300, giving 149.
        return static_cast<unsigned char>((weight * y + (255 - weight) * x) / 256);
    });
}

int CombineImages(unsigned char* a, const unsigned char* b, std::int32_t components,
                  std::uint32_t width, std::uint32_t height, int ka, int kb, int d, int o) {
    if (d == 0) {
        SetImageFailureReason("divisor 0");
        return IMAGE_BAD_ARGUMENT;
    }
    // 64-bit sums: ka x 255 + kb x 255 cannot overflow for any int weights.
    return Combine(a, b, components, width, height, [=](unsigned x, unsigned y) {
        const std::int64_t sum = std::int64_t{ka} * x + std::int64_t{kb} * y;
        // With ka = 1, kb = -1, d = 2, o = 128, x = 10 and y = 13, the sum -3 divides to -1 and
        // the byte is 127.
        return Clamp255(std::int64_t{o} + sum / d);
    });
}

int ThresholdImage(unsigned char* a, std::int32_t components, std::uint32_t width,
                   std::uint32_t height, int lo, int hi) {
    // The lambda takes int so that negative bounds compare as signed values; lo > hi matches
    // nothing and clears every byte.
    return Combine(a, a, components, width, height, [lo, hi](int x, int) {
        return static_cast<unsigned char>(lo <= x && x <= hi ? 255 : 0);
    });
}

int CopyImage(const unsigned char* source, unsigned char*& copy, std::int32_t components,
              std::uint32_t width, std::uint32_t height) {
    const std::size_t n = Count(source, source, components, width, height);
    if (n == 0) return IMAGE_BAD_ARGUMENT;
    auto* out = static_cast<unsigned char*>(std::malloc(n));
    if (out == nullptr) {
        SetImageFailureReason("out of memory for %zu bytes", n);
        return IMAGE_BAD_ARGUMENT;
    }
    std::memcpy(out, source, n);
    // Assigned last, once nothing can fail. The pointer previously in `copy` is overwritten
    // without being freed.
    copy = out;
    return IMAGE_OK;
}
