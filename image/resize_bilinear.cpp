// The bilinear resampling of ResizeImage (see resize_bilinear.h and the rule in resize.h).
//
// The source column and weight of every output column are worked out once; each output row then
// blends two source rows. Neighbours that lie outside the image carry weight 0 and are replaced by
// the pixel itself, so nothing outside the buffer is read.
//
// Three- and four-byte pixels take a vector path (SSE2, or AVX2 with two pixels per instruction)
// for the columns whose two neighbours are adjacent and whose 8-byte load stays inside the row
// (all but the last column or so); it gives the same integers as the four-term sum. The sum factors exactly into a vertical and a horizontal step:
//   v = top (256 - fy) + bottom fy            (at most 255 x 256, so 16 bits hold it exactly)
//   out = (v0 (256 - fx) + v1 fx) >> 16        (v0, v1 the two columns' v)
// The horizontal step is a signed 16-bit multiply-add with v offset by -32768: since the weights
// sum to 256, v0 w0 + v1 w1 = (v0 - 32768) w0 + (v1 - 32768) w1 + 2^23, and 2^23 >> 16 is 128.
#include "image/resize_bilinear.h"

#include <cstring>
#include <vector>

#include "image/try_resize.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define RESIZE_SSE2 1
#else
#define RESIZE_SSE2 0
#endif
// AVX2 is chosen at run time, where the processor has it (GCC and Clang on x86-64).
#if RESIZE_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RESIZE_AVX2 1
#else
#define RESIZE_AVX2 0
#endif

namespace {

ResampleVectors s_vectors = ResampleVectors::Widest;

#if RESIZE_AVX2
[[maybe_unused]] bool UseAvx2() {
    return s_vectors == ResampleVectors::Widest && __builtin_cpu_supports("avx2");
}
#else
[[maybe_unused]] bool UseAvx2() { return false; }
#endif

[[maybe_unused]] bool UseSse2() { return RESIZE_SSE2 && s_vectors != ResampleVectors::None; }

struct Tap {
    std::size_t first;     // source index (pixels)
    std::size_t second;    // its neighbour, or `first` again at the border
    std::uint32_t weight;  // of `second`, 0..255
};

// Positions along one axis from `from` source samples to `to` output samples into `taps`;
// `lastMinusOne` applies the rows' rule for the last sample. False when they cannot be allocated.
bool Taps(std::uint32_t from, std::uint32_t to, bool lastMinusOne, std::vector<Tap>& taps) {
    if (!TryResize(taps, to)) return false;
    for (std::uint32_t i = 0; i < to; ++i) {
        std::uint64_t s = 0;
        if (from >= 2 && to >= 2) {
            s = static_cast<std::uint64_t>(i) * (from - 1) * 256 / (to - 1);
            if (lastMinusOne && i == to - 1) s -= 1;
        }
        const std::size_t index = static_cast<std::size_t>(s / 256);
        const auto weight = static_cast<std::uint32_t>(s % 256);
        taps[i] = {index, index + 1 < from ? index + 1 : index, weight};
    }
    return true;
}

// Output columns begin .. end of one row, one pixel at a time, as the rule is written.
void BlendColumns(const unsigned char* top, const unsigned char* bottom, std::uint32_t fy,
                  const Tap* columns, std::size_t begin, std::size_t end, std::size_t c,
                  unsigned char* dst) {
    for (std::size_t x = begin; x < end; ++x) {
        const Tap& column = columns[x];
        const std::uint32_t fx = column.weight;
        const std::uint32_t w00 = (256 - fx) * (256 - fy);
        const std::uint32_t w10 = fx * (256 - fy);
        const std::uint32_t w01 = (256 - fx) * fy;
        const std::uint32_t w11 = fx * fy;
        const unsigned char* p00 = top + column.first * c;
        const unsigned char* p10 = top + column.second * c;
        const unsigned char* p01 = bottom + column.first * c;
        const unsigned char* p11 = bottom + column.second * c;
        for (std::size_t k = 0; k < c; ++k) {
            *dst++ = static_cast<unsigned char>(
                (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11) >> 16);
        }
    }
}

#if RESIZE_SSE2

// The vector columns: a prefix of the row, ending before the last column (so a 3-byte pixel's
// fourth stored byte always lands on a pixel still to be written).
std::size_t CountFastColumns(const std::vector<Tap>& columns, std::size_t c, std::size_t sourceWidth) {
    if (c != 3 && c != 4) return 0;
    std::size_t n = 0;
    while (n + 1 < columns.size() && columns[n].second == columns[n].first + 1 &&
           columns[n].first * c + 8 <= sourceWidth * c) {
        ++n;
    }
    return n;
}

// One output pixel of C = 3 or 4 bytes in the low C 32-bit lanes, less 128 (added after
// packing, eight lanes at a time).
template <int C>
inline __m128i BlendPixel(const unsigned char* top, const unsigned char* bottom, __m128i wTop,
                          __m128i wBottom, __m128i wColumn) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    // v for both source pixels, offset to signed 16 bits.
    const __m128i v = _mm_xor_si128(_mm_add_epi16(_mm_mullo_epi16(t, wTop), _mm_mullo_epi16(b, wBottom)),
                                    _mm_set1_epi16(static_cast<short>(0x8000)));
    // Each channel of the left pixel beside the same channel of the right one.
    const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 2 * C));
    return _mm_srai_epi32(_mm_madd_epi16(pairs, wColumn), 16);
}

// Four pixels' bytes from BlendPixel's lanes: pixel k in bytes 4k .. 4k + 3.
inline __m128i PackPixels4(__m128i p0, __m128i p1, __m128i p2, __m128i p3) {
    const __m128i offset = _mm_set1_epi16(128);
    return _mm_packus_epi16(_mm_add_epi16(_mm_packs_epi32(p0, p1), offset),
                            _mm_add_epi16(_mm_packs_epi32(p2, p3), offset));
}

// The vector columns: their source byte offsets and their weights, (256 - fx, fx) in every 32-bit
// lane as the multiply-add pairs them (consecutive, so that two columns load as one 256-bit word).
struct FastColumns {
    std::vector<std::size_t> offsets;
    std::vector<std::uint32_t> weights;  // four per column
    __m128i Weights(std::size_t x) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights[4 * x]));
    }
};

// Stores four pixels' bytes (pixel k in bytes 4k .. 4k + 3 of `bytes`) as C-byte pixels. For
// C = 3 each 64-bit half's two pixels are squeezed into its low six bytes and the two stores write
// 14 bytes, the last two on the next pixel, which is written after them.
template <int C>
inline void StorePixels4(__m128i bytes, unsigned char* dst) {
    if (C == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), bytes);
    } else {
        const __m128i squeezed =
            _mm_or_si128(_mm_and_si128(bytes, _mm_set1_epi64x(0x0000000000FFFFFFLL)),
                         _mm_and_si128(_mm_srli_epi64(bytes, 8), _mm_set1_epi64x(0x0000FFFFFF000000LL)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), squeezed);
        _mm_storeh_pi(reinterpret_cast<__m64*>(dst + 6), _mm_castsi128_ps(squeezed));
    }
}

// The last fewer than four vector columns of a row, one at a time.
template <int C>
void BlendRemainingSse2(const unsigned char* top, const unsigned char* bottom, std::uint32_t fy,
                        const FastColumns& columns, std::size_t x, std::size_t count,
                        unsigned char* dst) {
    const __m128i wTop = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i wBottom = _mm_set1_epi16(static_cast<short>(fy));
    for (; x < count; ++x, dst += C) {
        const std::size_t offset = columns.offsets[x];
        const __m128i p =
            BlendPixel<C>(top + offset, bottom + offset, wTop, wBottom, columns.Weights(x));
        const int word = _mm_cvtsi128_si32(PackPixels4(p, p, p, p));
        std::memcpy(dst, &word, 4);  // for C = 3 the fourth byte is the next pixel's, written next
    }
}

template <int C>
void BlendColumnsSse2(const unsigned char* top, const unsigned char* bottom, std::uint32_t fy,
                      const FastColumns& columns, std::size_t count, unsigned char* dst) {
    const __m128i wTop = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i wBottom = _mm_set1_epi16(static_cast<short>(fy));
    std::size_t x = 0;
    for (; x + 4 <= count; x += 4, dst += 4 * C) {
        __m128i p[4];
        for (int k = 0; k < 4; ++k) {
            const std::size_t offset = columns.offsets[x + k];
            p[k] = BlendPixel<C>(top + offset, bottom + offset, wTop, wBottom, columns.Weights(x + k));
        }
        StorePixels4<C>(PackPixels4(p[0], p[1], p[2], p[3]), dst);
    }
    BlendRemainingSse2<C>(top, bottom, fy, columns, x, count, dst);
}

#if RESIZE_AVX2

#define RESIZE_TARGET_AVX2 __attribute__((target("avx2")))

// Both source pixels of columns a and b (byte offsets) of one row, widened to 16 bits: a in the
// low 128-bit lane.
RESIZE_TARGET_AVX2 inline __m256i LoadColumnPair(const unsigned char* row, std::size_t a,
                                                  std::size_t b) {
    const __m128i pair = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + b)));
    return _mm256_cvtepu8_epi16(pair);
}

// BlendPixel for columns x (low lane) and x + 1 (high lane).
template <int C>
RESIZE_TARGET_AVX2 inline __m256i BlendPixelPair(const unsigned char* top, const unsigned char* bottom,
                                                  __m256i wTop, __m256i wBottom,
                                                  const FastColumns& columns, std::size_t x) {
    const std::size_t a = columns.offsets[x], b = columns.offsets[x + 1];
    const __m256i v = _mm256_xor_si256(
        _mm256_add_epi16(_mm256_mullo_epi16(LoadColumnPair(top, a, b), wTop),
                         _mm256_mullo_epi16(LoadColumnPair(bottom, a, b), wBottom)),
        _mm256_set1_epi16(static_cast<short>(0x8000)));
    const __m256i pairs = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 2 * C));
    const __m256i weights =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.weights[4 * x]));
    return _mm256_srai_epi32(_mm256_madd_epi16(pairs, weights), 16);
}

// The same as BlendColumnsSse2 with two pixels per instruction, one in each 128-bit lane.
template <int C>
RESIZE_TARGET_AVX2 void BlendColumnsAvx2(const unsigned char* top, const unsigned char* bottom,
                                          std::uint32_t fy, const FastColumns& columns,
                                          std::size_t count, unsigned char* dst) {
    const __m256i wTop = _mm256_set1_epi16(static_cast<short>(256 - fy));
    const __m256i wBottom = _mm256_set1_epi16(static_cast<short>(fy));
    std::size_t x = 0;
    for (; x + 4 <= count; x += 4, dst += 4 * C) {
        // After packing the lanes hold (x, x + 2) and (x + 1, x + 3); the permutation orders them.
        const __m256i words = _mm256_add_epi16(
            _mm256_packs_epi32(BlendPixelPair<C>(top, bottom, wTop, wBottom, columns, x),
                               BlendPixelPair<C>(top, bottom, wTop, wBottom, columns, x + 2)),
            _mm256_set1_epi16(128));
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m256i ordered =
            _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0));
        StorePixels4<C>(_mm256_castsi256_si128(ordered), dst);
    }
    BlendRemainingSse2<C>(top, bottom, fy, columns, x, count, dst);
}

#endif

#endif

}  // namespace

void SetResampleVectorsForTesting(ResampleVectors vectors) { s_vectors = vectors; }

bool ResampleBilinear(const unsigned char* pixels, std::uint32_t width, std::uint32_t height,
                      std::size_t components, unsigned char* out, std::uint32_t newWidth,
                      std::uint32_t newHeight) {
    std::vector<Tap> columns, rows;
    if (!Taps(width, newWidth, false, columns) || !Taps(height, newHeight, true, rows)) return false;
    const std::size_t c = components;
    const std::size_t stride = static_cast<std::size_t>(width) * c;
    const std::size_t outStride = static_cast<std::size_t>(newWidth) * c;
#if RESIZE_SSE2
    const std::size_t fast = UseSse2() ? CountFastColumns(columns, c, width) : 0;
    FastColumns fastColumns;
    if (!TryResize(fastColumns.offsets, fast) || !TryResize(fastColumns.weights, 4 * fast)) {
        return false;
    }
    for (std::size_t x = 0; x < fast; ++x) {
        const std::uint32_t fx = columns[x].weight;
        fastColumns.offsets[x] = columns[x].first * c;
        for (int k = 0; k < 4; ++k) fastColumns.weights[4 * x + k] = (fx << 16) | (256 - fx);
    }
    [[maybe_unused]] const bool avx2 = UseAvx2();
#else
    const std::size_t fast = 0;
#endif
    unsigned char* dst = out;
    for (const Tap& row : rows) {
        const unsigned char* top = pixels + row.first * stride;
        const unsigned char* bottom = pixels + row.second * stride;
#if RESIZE_SSE2
#if RESIZE_AVX2
        if (avx2 && c == 3) {
            BlendColumnsAvx2<3>(top, bottom, row.weight, fastColumns, fast, dst);
        } else if (avx2 && c == 4) {
            BlendColumnsAvx2<4>(top, bottom, row.weight, fastColumns, fast, dst);
        } else
#endif
        if (c == 3) {
            BlendColumnsSse2<3>(top, bottom, row.weight, fastColumns, fast, dst);
        } else if (c == 4) {
            BlendColumnsSse2<4>(top, bottom, row.weight, fastColumns, fast, dst);
        }
#endif
        BlendColumns(top, bottom, row.weight, columns.data(), fast, columns.size(), c, dst + fast * c);
        dst += outStride;
    }
    return true;
}
