// Mipmap levels of plain images (see mipmap.h).
//
// DownsampleImage is a straight streaming loop: two source rows in, one destination row out, with
// the channel count a compile-time constant for 1 to 4 components so that the compiler can keep
// the sums in vector registers. Levels of width 1 take the same loop with a pixel step of 0. RGB,
// the common case, whose 3-byte pixels defeat the compiler's vectorizer, has a row loop of its
// own: byte averages over whole 16-byte vectors, then every other pixel kept.
#include "image/mipmap.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/image.h"
#include "math/vector3.h"

namespace {

// Box average of one destination row of `count` pixels. `step` is the byte distance from a source
// pixel to its right-hand partner: C, or 0 for a source of width 1.
template <int C>
void BoxRow(unsigned char* d, const unsigned char* r0, const unsigned char* r1, std::size_t count,
            std::size_t step) {
    for (std::size_t x = 0; x < count; ++x) {
        const unsigned char* a = r0 + 2 * C * x;
        const unsigned char* b = r1 + 2 * C * x;
        for (int k = 0; k < C; ++k) {
            d[C * x + k] =
                static_cast<unsigned char>((a[k] + a[k + step] + b[k] + b[k + step] + 2) >> 2);
        }
    }
}

// (a + b + c + d + 2) / 4 in byte arithmetic: two rounded-up pair averages, their rounded-up
// average, less one where that rounded up once too often (x + y odd while a pair was odd). Exact
// for all inputs; the SSE2 loop below does the same on 16 bytes at a time.
inline unsigned char Average4(unsigned a, unsigned b, unsigned c, unsigned d) {
    const unsigned x = (a + b + 1) >> 1;
    const unsigned y = (c + d + 1) >> 1;
    const unsigned over = ((a ^ b) | (c ^ d)) & (x ^ y) & 1;
    return static_cast<unsigned char>(((x + y + 1) >> 1) - over);
}

// Every byte averaged with the byte one pixel (3 bytes) to its right, over two rows:
// out[i] = Average4(a[i], a[i + 3], b[i], b[i + 3]) for i < count. With SSE2, 16 bytes at a time
// with byte averages (no widening).
void PairAveragesRgb(unsigned char* out, const unsigned char* a, const unsigned char* b,
                     std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= count; i += 16) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 3));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 3));
        const __m128i x = _mm_avg_epu8(a0, a1);
        const __m128i y = _mm_avg_epu8(b0, b1);
        const __m128i odd = _mm_or_si128(_mm_xor_si128(a0, a1), _mm_xor_si128(b0, b1));
        const __m128i over = _mm_and_si128(_mm_and_si128(odd, _mm_xor_si128(x, y)), one);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_sub_epi8(_mm_avg_epu8(x, y), over));
    }
#endif
    for (; i < count; ++i) out[i] = Average4(a[i], a[i + 3], b[i], b[i + 3]);
}

// Every other 3-byte group of `pairs` (groups 0, 2, 4, ...), `count` of them, packed into `out`.
// `pairs` must hold one readable byte past the last group.
void KeepEvenGroups(unsigned char* out, const unsigned char* pairs, std::size_t count) {
    std::size_t x = 0;
#if defined(__SSE2__)  // x86: little-endian, unaligned loads and stores are cheap
    for (; x + 4 <= count; x += 4) {
        const unsigned char* p = pairs + 6 * x;
        std::uint32_t g[4];
        for (int k = 0; k < 4; ++k) {
            std::memcpy(&g[k], p + 6 * k, 4);
            g[k] &= 0xFFFFFFu;
        }
        const std::uint64_t low = g[0] | (static_cast<std::uint64_t>(g[1]) << 24) |
                                  (static_cast<std::uint64_t>(g[2]) << 48);
        const std::uint32_t high = (g[2] >> 16) | (g[3] << 8);
        std::memcpy(out + 3 * x, &low, 8);
        std::memcpy(out + 3 * x + 8, &high, 4);
    }
#endif
    for (; x < count; ++x) std::memcpy(out + 3 * x, pairs + 6 * x, 3);
}

// The RGB box row: the averages of every byte with its right-hand partner (a contiguous loop, half
// of which is thrown away), then the even pixels of those kept. Works in chunks that stay in the
// first-level cache. Needs a source of width 2 or more.
void BoxRowRgb(unsigned char* d, const unsigned char* r0, const unsigned char* r1,
               std::size_t count) {
    constexpr std::size_t kChunk = 512;  // destination pixels per chunk
    unsigned char pairs[2 * 3 * kChunk];
    for (std::size_t done = 0; done < count; done += kChunk) {
        const std::size_t n = count - done < kChunk ? count - done : kChunk;
        const std::size_t bytes = 6 * n - 3;  // the last pixel has no right-hand partner
        PairAveragesRgb(pairs, r0 + 6 * done, r1 + 6 * done, bytes);
        pairs[bytes] = 0;  // the byte KeepEvenGroups may read past the last group
        KeepEvenGroups(d + 3 * done, pairs, n);
    }
}

// The same for any channel count (more than 4 components).
void BoxRowAny(unsigned char* d, const unsigned char* r0, const unsigned char* r1,
               std::size_t count, std::size_t step, std::size_t c) {
    for (std::size_t x = 0; x < count; ++x) {
        const unsigned char* a = r0 + 2 * c * x;
        const unsigned char* b = r1 + 2 * c * x;
        for (std::size_t k = 0; k < c; ++k) {
            d[c * x + k] =
                static_cast<unsigned char>((a[k] + a[k + step] + b[k] + b[k + step] + 2) >> 2);
        }
    }
}

inline unsigned char NormalByte(float r, float s) {
    const int v = static_cast<int>((r * s + 1.0f) * 127.5f);
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Renormalising average of one destination row; channel 3 (C == 4) is box-averaged.
template <int C>
void NormalRow(unsigned char* d, const unsigned char* r0, const unsigned char* r1,
               std::size_t count, std::size_t step) {
    for (std::size_t x = 0; x < count; ++x) {
        const unsigned char* a = r0 + 2 * C * x;
        const unsigned char* b = r1 + 2 * C * x;
        const float sx = static_cast<float>(a[0] + a[step] + b[0] + b[step] - 510);
        const float sy = static_cast<float>(a[1] + a[step + 1] + b[1] + b[step + 1] - 510);
        const float sz = static_cast<float>(a[2] + a[step + 2] + b[2] + b[step + 2] - 510);
        const float r = FastInvSqrt(sx * sx + sy * sy + sz * sz);
        unsigned char* p = d + C * x;
        p[0] = NormalByte(r, sx);
        p[1] = NormalByte(r, sy);
        p[2] = NormalByte(r, sz);
        if (C == 4)
            p[3] = static_cast<unsigned char>((a[3] + a[step + 3] + b[3] + b[step + 3] + 2) >> 2);
    }
}

// The RGB renormalising row in passes the compiler can vectorize: the four-pixel sums of every
// byte position (less 510), the sums of the even pixels moved into one array per channel, the
// float work on those arrays, and the bytes back into pixels. Needs a source of width 2 or more.
void NormalRowRgb(unsigned char* d, const unsigned char* r0, const unsigned char* r1,
                  std::size_t count) {
    constexpr std::size_t kChunk = 256;  // destination pixels per chunk
    std::int16_t sums[2 * 3 * kChunk];
    float s[3][kChunk];
    std::int32_t v[3][kChunk];
    for (std::size_t done = 0; done < count; done += kChunk) {
        const std::size_t n = count - done < kChunk ? count - done : kChunk;
        const std::size_t bytes = 6 * n - 3;
        const unsigned char* a = r0 + 6 * done;
        const unsigned char* b = r1 + 6 * done;
        for (std::size_t i = 0; i < bytes; ++i) {
            sums[i] = static_cast<std::int16_t>(a[i] + a[i + 3] + b[i] + b[i + 3] - 510);
        }
        for (std::size_t x = 0; x < n; ++x) {
            s[0][x] = sums[6 * x];
            s[1][x] = sums[6 * x + 1];
            s[2][x] = sums[6 * x + 2];
        }
        for (std::size_t x = 0; x < n; ++x) {
            const float r = FastInvSqrt(s[0][x] * s[0][x] + s[1][x] * s[1][x] + s[2][x] * s[2][x]);
            for (int k = 0; k < 3; ++k) {
                const int e = static_cast<int>((r * s[k][x] + 1.0f) * 127.5f);
                v[k][x] = e < 0 ? 0 : (e > 255 ? 255 : e);
            }
        }
        unsigned char* out = d + 3 * done;
        for (std::size_t x = 0; x < n; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(v[0][x]);
            out[1] = static_cast<unsigned char>(v[1][x]);
            out[2] = static_cast<unsigned char>(v[2][x]);
        }
    }
}

template <int C, bool Normal>
void DownsampleT(unsigned char* dst, const unsigned char* src, std::uint32_t width,
                 std::uint32_t height) {
    const std::size_t outWidth = MipLevelSide(width);
    const std::size_t outHeight = MipLevelSide(height);
    const std::size_t stride = static_cast<std::size_t>(width) * C;
    const std::size_t step = width >= 2 ? C : 0;
    const std::size_t down = height >= 2 ? stride : 0;
    for (std::size_t y = 0; y < outHeight; ++y) {
        const unsigned char* r0 = src + 2 * y * stride;
        if (Normal && C == 3 && step != 0) {
            NormalRowRgb(dst, r0, r0 + down, outWidth);
        } else if (Normal) {
            NormalRow<C>(dst, r0, r0 + down, outWidth, step);
        } else if (C == 3 && step != 0) {
            BoxRowRgb(dst, r0, r0 + down, outWidth);
        } else {
            BoxRow<C>(dst, r0, r0 + down, outWidth, step);
        }
        dst += outWidth * C;
    }
}

}  // namespace

std::size_t PlainImageBytes(std::uint32_t width, std::uint32_t height, std::int32_t bytesPerPixel) {
    if (width == 0 || height == 0 || bytesPerPixel < 1) return 0;
    std::size_t pixels = 0;
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                               &pixels) ||
        __builtin_mul_overflow(pixels, static_cast<std::size_t>(bytesPerPixel), &bytes)) {
        return 0;
    }
    return bytes;
}

std::size_t MipChainSize(std::uint32_t width, std::uint32_t height, std::int32_t bytesPerPixel) {
    if (width == 0 || height == 0 || bytesPerPixel < 1) return 0;
    std::size_t total = 0;
    for (std::uint32_t w = width, h = height; w > 1 || h > 1;
         w = MipLevelSide(w), h = MipLevelSide(h)) {
        const std::size_t level = PlainImageBytes(w, h, bytesPerPixel);
        if (level == 0 || __builtin_add_overflow(total, level, &total)) return 0;
    }
    if (__builtin_add_overflow(total, static_cast<std::size_t>(bytesPerPixel), &total)) return 0;
    return total;
}

std::uint32_t MipLevelCount(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return 0;
    std::uint32_t levels = 1;
    for (; width > 1 || height > 1; ++levels) {
        width = MipLevelSide(width);
        height = MipLevelSide(height);
    }
    return levels;
}

std::uint32_t HeldLevelCount(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    const std::uint32_t all = MipLevelCount(width, height);
    if ((format & IMAGE_HAS_MIPMAPS) != 0) return all;
    const std::uint32_t partial = ImagePartialLevels(format);
    if (partial >= 2) return partial < all ? partial : all;
    return all != 0 ? 1 : 0;
}

std::size_t PlainLevelsBytes(std::uint32_t width, std::uint32_t height, std::int32_t bytesPerPixel,
                             std::uint32_t levels) {
    if (width == 0 || height == 0 || bytesPerPixel < 1 || levels == 0) return 0;
    std::size_t total = 0;
    for (std::uint32_t level = 0; level < levels; ++level) {
        const std::size_t bytes = PlainImageBytes(width, height, bytesPerPixel);
        if (bytes == 0 || __builtin_add_overflow(total, bytes, &total)) return 0;
        if (width == 1 && height == 1) break;
        width = MipLevelSide(width);
        height = MipLevelSide(height);
    }
    return total;
}

void DownsampleImage(unsigned char* destination, const unsigned char* source, std::uint32_t width,
                     std::uint32_t height, std::int32_t components, std::uint32_t mipFlags) {
    if (destination == nullptr || source == nullptr || width == 0 || height == 0 ||
        components < 1) {
        return;
    }
    const bool normal = (mipFlags & MIP_NORMAL_MAP) != 0 && components >= 3;
    switch (components) {
        case 1:
            DownsampleT<1, false>(destination, source, width, height);
            return;
        case 2:
            DownsampleT<2, false>(destination, source, width, height);
            return;
        case 3:
            if (normal) {
                DownsampleT<3, true>(destination, source, width, height);
            } else {
                DownsampleT<3, false>(destination, source, width, height);
            }
            return;
        case 4:
            if (normal) {
                DownsampleT<4, true>(destination, source, width, height);
            } else {
                DownsampleT<4, false>(destination, source, width, height);
            }
            return;
        default:
            break;
    }
    // More than 4 components: plain box average (the renormalising variant covers 3 and 4 only).
    const auto c = static_cast<std::size_t>(components);
    const std::size_t outWidth = MipLevelSide(width);
    const std::size_t stride = static_cast<std::size_t>(width) * c;
    const std::size_t step = width >= 2 ? c : 0;
    const std::size_t down = height >= 2 ? stride : 0;
    for (std::size_t y = 0; y < MipLevelSide(height); ++y) {
        const unsigned char* r0 = source + 2 * y * stride;
        BoxRowAny(destination + y * outWidth * c, r0, r0 + down, outWidth, step, c);
    }
}
