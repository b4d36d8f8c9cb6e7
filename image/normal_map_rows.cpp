// The normal-map computation a row at a time (see normal_map_rows.h).
//
// Sums: with v = up + 2 mid + down and d = up - down per column (edges clamped by repeating the
// end columns), the Sobel sums of column x are gx = v[x - 1] - v[x + 1] and
// gy = d[x - 1] + 2 d[x] + d[x + 1], the same integers as the kernel's window sums.
//
// Encoding: the kernel's g = trunc(1044480 / sqrt(q)), q = gx^2 + gy^2 + 65536, is taken in
// double precision, which always gives the exact floor: 1044480 / sqrt(q) is an integer only when
// it is computed exactly, and otherwise lies at least 1e-14 of its size from every integer, far
// beyond the rounding of two double operations. With SSE2 (AVX2) the quotient is computed for four
// (eight) pixels at once in single precision (q < 2^24 is exact; two correctly rounded operations
// leave it within 5e-4 of the exact value, which is below 4081). Where its fraction is within
// 0.001 of an integer the lane is recomputed in double precision as the kernel does; elsewhere the
// truncation of the float is the exact floor too. The bytes (g gx + 0xFF000) >> 13 come from one
// 16-bit multiply-add (g x gx + 32 x 32640); g fits 16 bits. The exhaustive test over every
// (gx, gy) pair holds all this to the kernel's rule.
#include "image/normal_map_rows.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/mipmap.h"
#include "image/try_resize.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define NORMAL_MAP_SSE2 1
#else
#define NORMAL_MAP_SSE2 0
#endif
// AVX2 is chosen at run time, where the processor has it (GCC and Clang on x86-64). Its square
// roots and quotients are correctly rounded as SSE2's are, so both give the same lanes.
#if NORMAL_MAP_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define NORMAL_MAP_AVX2 1
#define NORMAL_MAP_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define NORMAL_MAP_AVX2 0
#endif

namespace {

constexpr double NORMAL_SCALE = 1044480.0;  // 255 x 4096

inline int LengthScale(int gx, int gy) {
    return static_cast<int>(NORMAL_SCALE / std::sqrt(static_cast<double>(gx * gx + gy * gy + 65536)));
}

#if !NORMAL_MAP_SSE2
constexpr int NORMAL_ROUNDING = 0xFF000;  // 127.5 x 8192

inline void EncodeOne(int gx, int gy, unsigned char* out) {
    const int g = LengthScale(gx, gy);
    out[0] = static_cast<unsigned char>((g * gx + NORMAL_ROUNDING) >> 13);
    out[1] = static_cast<unsigned char>((g * gy + NORMAL_ROUNDING) >> 13);
    out[2] = static_cast<unsigned char>((g + 4080) >> 5);
}
#endif

#if NORMAL_MAP_SSE2

// Four lanes of g from four lanes of gx, gy (int32).
inline __m128i LengthScale4(__m128i gx, __m128i gy, __m128i q) {
    const __m128 quotient =
        _mm_div_ps(_mm_set1_ps(static_cast<float>(NORMAL_SCALE)), _mm_sqrt_ps(_mm_cvtepi32_ps(q)));
    __m128i g = _mm_cvttps_epi32(quotient);
    const __m128 fraction = _mm_sub_ps(quotient, _mm_cvtepi32_ps(g));
    const __m128 nearInteger = _mm_or_ps(_mm_cmplt_ps(fraction, _mm_set1_ps(0.001f)),
                                         _mm_cmpgt_ps(fraction, _mm_set1_ps(0.999f)));
    const int uncertain = _mm_movemask_ps(nearInteger);
    if (uncertain != 0) {
        alignas(16) std::int32_t lanes[4], x[4], y[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), g);
        _mm_store_si128(reinterpret_cast<__m128i*>(x), gx);
        _mm_store_si128(reinterpret_cast<__m128i*>(y), gy);
        for (int k = 0; k < 4; ++k) {
            if (uncertain & (1 << k)) lanes[k] = LengthScale(x[k], y[k]);
        }
        g = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    return g;
}

// Eight pixels from eight pairs of sums; writes 26 bytes at out: the 24 of the pixels and two
// more that the caller lets the next pixel overwrite (or that land in scratch space).
inline void EncodePixels8(const std::int16_t* gxIn, const std::int16_t* gyIn, unsigned char* out) {
    const __m128i gx16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gxIn));
    const __m128i gy16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(gyIn));
    // q = gx^2 + gy^2 + 65536 from interleaved (gx, gy) pairs, and g from q.
    const __m128i pairsLo = _mm_unpacklo_epi16(gx16, gy16);
    const __m128i pairsHi = _mm_unpackhi_epi16(gx16, gy16);
    const __m128i bias = _mm_set1_epi32(65536);
    const __m128i qLo = _mm_add_epi32(_mm_madd_epi16(pairsLo, pairsLo), bias);
    const __m128i qHi = _mm_add_epi32(_mm_madd_epi16(pairsHi, pairsHi), bias);
    const __m128i gLo = LengthScale4(_mm_srai_epi32(_mm_unpacklo_epi16(gx16, gx16), 16),
                                     _mm_srai_epi32(_mm_unpacklo_epi16(gy16, gy16), 16), qLo);
    const __m128i gHi = LengthScale4(_mm_srai_epi32(_mm_unpackhi_epi16(gx16, gx16), 16),
                                     _mm_srai_epi32(_mm_unpackhi_epi16(gy16, gy16), 16), qHi);
    const __m128i g16 = _mm_packs_epi32(gLo, gHi);  // g <= 4080
    // g c + 0xFF000 as g c + 32 x 32640 in one multiply-add of (g, 32) by (c, 32640).
    const __m128i gPairsLo = _mm_unpacklo_epi16(g16, _mm_set1_epi16(32));
    const __m128i gPairsHi = _mm_unpackhi_epi16(g16, _mm_set1_epi16(32));
    const __m128i rounding = _mm_set1_epi16(32640);
    auto component = [&](__m128i c16) {
        const __m128i lo = _mm_srai_epi32(
            _mm_madd_epi16(gPairsLo, _mm_unpacklo_epi16(c16, rounding)), 13);
        const __m128i hi = _mm_srai_epi32(
            _mm_madd_epi16(gPairsHi, _mm_unpackhi_epi16(c16, rounding)), 13);
        return _mm_packs_epi32(lo, hi);  // 0..255 per 16-bit lane
    };
    const __m128i red = component(gx16);
    const __m128i green = component(gy16);
    const __m128i blue = _mm_srli_epi16(_mm_add_epi16(g16, _mm_set1_epi16(4080)), 5);
    const __m128i redGreen = _mm_or_si128(red, _mm_slli_epi16(green, 8));
    // R | G << 8 | B << 16 per 32-bit lane, then each 64-bit lane's two pixels squeezed into its
    // low six bytes.
    const __m128i low24 = _mm_set1_epi64x(0x0000000000FFFFFFLL);
    const __m128i next24 = _mm_set1_epi64x(0x0000FFFFFF000000LL);
    auto squeeze = [&](__m128i words) {
        return _mm_or_si128(_mm_and_si128(words, low24),
                            _mm_and_si128(_mm_srli_epi64(words, 8), next24));
    };
    const __m128i first = squeeze(_mm_unpacklo_epi16(redGreen, blue));
    const __m128i second = squeeze(_mm_unpackhi_epi16(redGreen, blue));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), first);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 6), _mm_castsi128_ps(first));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), second);
    _mm_storeh_pi(reinterpret_cast<__m64*>(out + 18), _mm_castsi128_ps(second));
}

#if NORMAL_MAP_AVX2

// LengthScale4 for eight lanes.
NORMAL_MAP_TARGET_AVX2 inline __m256i LengthScale8(__m256i gx, __m256i gy, __m256i q) {
    const __m256 quotient = _mm256_div_ps(_mm256_set1_ps(static_cast<float>(NORMAL_SCALE)),
                                          _mm256_sqrt_ps(_mm256_cvtepi32_ps(q)));
    __m256i g = _mm256_cvttps_epi32(quotient);
    const __m256 fraction = _mm256_sub_ps(quotient, _mm256_cvtepi32_ps(g));
    const __m256 nearInteger = _mm256_or_ps(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.001f), _CMP_LT_OQ),
                                            _mm256_cmp_ps(fraction, _mm256_set1_ps(0.999f), _CMP_GT_OQ));
    const int uncertain = _mm256_movemask_ps(nearInteger);
    if (uncertain != 0) {
        alignas(32) std::int32_t lanes[8], x[8], y[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), g);
        _mm256_store_si256(reinterpret_cast<__m256i*>(x), gx);
        _mm256_store_si256(reinterpret_cast<__m256i*>(y), gy);
        for (int k = 0; k < 8; ++k) {
            if (uncertain & (1 << k)) lanes[k] = LengthScale(x[k], y[k]);
        }
        g = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes));
    }
    return g;
}

// EncodePixels8 for sixteen pixels; writes 50 bytes at out, the last two on the next pixel. The
// 16-bit unpacks work within 128-bit lanes, so the low halves hold pixels 0-3 and 8-11, the high
// ones 4-7 and 12-15; packing puts them back in order.
NORMAL_MAP_TARGET_AVX2 void EncodePixels16(const std::int16_t* gxIn, const std::int16_t* gyIn,
                                           unsigned char* out) {
    const __m256i gx16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(gxIn));
    const __m256i gy16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(gyIn));
    const __m256i pairsLo = _mm256_unpacklo_epi16(gx16, gy16);
    const __m256i pairsHi = _mm256_unpackhi_epi16(gx16, gy16);
    const __m256i bias = _mm256_set1_epi32(65536);
    const __m256i qLo = _mm256_add_epi32(_mm256_madd_epi16(pairsLo, pairsLo), bias);
    const __m256i qHi = _mm256_add_epi32(_mm256_madd_epi16(pairsHi, pairsHi), bias);
    const __m256i gLo = LengthScale8(_mm256_srai_epi32(_mm256_unpacklo_epi16(gx16, gx16), 16),
                                     _mm256_srai_epi32(_mm256_unpacklo_epi16(gy16, gy16), 16), qLo);
    const __m256i gHi = LengthScale8(_mm256_srai_epi32(_mm256_unpackhi_epi16(gx16, gx16), 16),
                                     _mm256_srai_epi32(_mm256_unpackhi_epi16(gy16, gy16), 16), qHi);
    const __m256i g16 = _mm256_packs_epi32(gLo, gHi);
    const __m256i gPairsLo = _mm256_unpacklo_epi16(g16, _mm256_set1_epi16(32));
    const __m256i gPairsHi = _mm256_unpackhi_epi16(g16, _mm256_set1_epi16(32));
    const __m256i rounding = _mm256_set1_epi16(32640);
    const __m256i red = _mm256_packs_epi32(
        _mm256_srai_epi32(_mm256_madd_epi16(gPairsLo, _mm256_unpacklo_epi16(gx16, rounding)), 13),
        _mm256_srai_epi32(_mm256_madd_epi16(gPairsHi, _mm256_unpackhi_epi16(gx16, rounding)), 13));
    const __m256i green = _mm256_packs_epi32(
        _mm256_srai_epi32(_mm256_madd_epi16(gPairsLo, _mm256_unpacklo_epi16(gy16, rounding)), 13),
        _mm256_srai_epi32(_mm256_madd_epi16(gPairsHi, _mm256_unpackhi_epi16(gy16, rounding)), 13));
    const __m256i blue = _mm256_srli_epi16(_mm256_add_epi16(g16, _mm256_set1_epi16(4080)), 5);
    const __m256i redGreen = _mm256_or_si256(red, _mm256_slli_epi16(green, 8));
    const __m256i low24 = _mm256_set1_epi64x(0x0000000000FFFFFFLL);
    const __m256i next24 = _mm256_set1_epi64x(0x0000FFFFFF000000LL);
    const __m256i words[2] = {_mm256_unpacklo_epi16(redGreen, blue),   // 0-3, 8-11
                              _mm256_unpackhi_epi16(redGreen, blue)};  // 4-7, 12-15
    alignas(32) unsigned char squeezed[2][32];
    for (int k = 0; k < 2; ++k) {
        const __m256i packed = _mm256_or_si256(_mm256_and_si256(words[k], low24),
                                               _mm256_and_si256(_mm256_srli_epi64(words[k], 8), next24));
        _mm256_store_si256(reinterpret_cast<__m256i*>(squeezed[k]), packed);
    }
    // Each 8-byte group holds two pixels in its low six bytes.
    const unsigned char* groups[8] = {squeezed[0],      squeezed[0] + 8,  squeezed[1],
                                      squeezed[1] + 8,  squeezed[0] + 16, squeezed[0] + 24,
                                      squeezed[1] + 16, squeezed[1] + 24};
    for (int k = 0; k < 8; ++k) std::memcpy(out + 6 * k, groups[k], 8);
}

#endif

#endif

// The Sobel sums of one row from its three source rows (edges clamped); v and d are scratch rows of
// w + 2. Plain loops, which the compiler vectorises; where the processor has AVX2 a clone built for
// it runs instead (integer arithmetic, so the same sums).
#if NORMAL_MAP_AVX2
__attribute__((target_clones("avx2", "default")))
#endif
void SobelRow(const unsigned char* up, const unsigned char* mid, const unsigned char* down,
              std::size_t w, std::int16_t* v, std::int16_t* d, std::int16_t* gx, std::int16_t* gy) {
    for (std::size_t x = 0; x < w; ++x) {
        v[x + 1] = static_cast<std::int16_t>(up[x] + 2 * mid[x] + down[x]);
        d[x + 1] = static_cast<std::int16_t>(up[x] - down[x]);
    }
    v[0] = v[1];
    d[0] = d[1];
    v[w + 1] = v[w];
    d[w + 1] = d[w];
    for (std::size_t x = 0; x < w; ++x) {
        gx[x] = static_cast<std::int16_t>(v[x] - v[x + 2]);
        gy[x] = static_cast<std::int16_t>(d[x] + 2 * d[x + 1] + d[x + 2]);
    }
}

}  // namespace

void EncodeSobelNormals(const std::int16_t* gx, const std::int16_t* gy, std::size_t count,
                        unsigned char* out) {
    std::size_t i = 0;
#if NORMAL_MAP_SSE2
    // Sixteen (AVX2) or eight at a time while the two extra bytes land on a pixel still to come;
    // the last one to eight through scratch space.
#if NORMAL_MAP_AVX2
    if (__builtin_cpu_supports("avx2")) {
        for (; i + 16 < count; i += 16) EncodePixels16(gx + i, gy + i, out + 3 * i);
    }
#endif
    for (; i + 8 < count; i += 8) EncodePixels8(gx + i, gy + i, out + 3 * i);
    if (i < count) {
        const std::size_t n = count - i;
        std::int16_t x[8] = {}, y[8] = {};
        unsigned char bytes[26];
        std::memcpy(x, gx + i, n * sizeof x[0]);
        std::memcpy(y, gy + i, n * sizeof y[0]);
        EncodePixels8(x, y, bytes);
        std::memcpy(out + 3 * i, bytes, 3 * n);
    }
#else
    for (; i < count; ++i) EncodeOne(gx[i], gy[i], out + 3 * i);
#endif
}

unsigned char* NormalMapOfGreyPlane(const unsigned char* grey, std::uint32_t width,
                                    std::uint32_t height) {
    const std::size_t outBytes = PlainImageBytes(width, height, 3);
    if (grey == nullptr || outBytes == 0) return nullptr;
    const std::size_t w = width;
    // Column sums with one clamped column on each side, and the row's Sobel sums.
    std::vector<std::int16_t> v, d, gx, gy;
    if (!TryResize(v, w + 2) || !TryResize(d, w + 2) || !TryResize(gx, w) || !TryResize(gy, w)) {
        return nullptr;
    }
    unsigned char* out = static_cast<unsigned char*>(std::malloc(outBytes));
    if (out == nullptr) return nullptr;
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* up = grey + (y > 0 ? y - 1 : 0) * w;
        const unsigned char* mid = grey + std::size_t{y} * w;
        const unsigned char* down = grey + (y + 1 < height ? y + 1 : y) * w;
        SobelRow(up, mid, down, w, v.data(), d.data(), gx.data(), gy.data());
        EncodeSobelNormals(gx.data(), gy.data(), w, out + std::size_t{y} * w * 3);
    }
    return out;
}
