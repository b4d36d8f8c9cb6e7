// The bilinear resize against a plain copy of its fixed-point rule, one output byte at a time, on
// seeded random images of many shapes: both directions, odd sizes, sides of 1, one to five
// channels, and the sizes the upload meets; through each vector path (none, SSE2, and the widest
// the processor has). Any faster form must give these bytes exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "image/image.h"
#include "image/resize.h"
#include "image/resize_bilinear.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

namespace {

// The rule as written: positions sy = y (H - 1) 256 / (H' - 1) (minus 1 on the last row),
// sx = x (W - 1) 256 / (W' - 1), a side of 1 on either end taking position 0, weights fx, fy of
// the right and lower neighbours, and the four-term sum over 65536.
Bytes OracleBilinear(const Bytes& src, std::uint32_t w, std::uint32_t h, std::uint32_t c,
                     std::uint32_t newW, std::uint32_t newH) {
    auto position = [](std::uint32_t i, std::uint32_t from, std::uint32_t to, bool last) {
        if (from < 2 || to < 2) return std::uint64_t{0};
        std::uint64_t s = std::uint64_t{i} * (from - 1) * 256 / (to - 1);
        if (last && i == to - 1) s -= 1;
        return s;
    };
    auto at = [&](std::uint64_t x, std::uint64_t y, std::uint32_t k) -> std::uint64_t {
        return src[(y * w + x) * c + k];
    };
    Bytes out;
    for (std::uint32_t y = 0; y < newH; ++y) {
        const std::uint64_t sy = position(y, h, newH, true);
        const std::uint64_t iy = sy / 256, fy = sy % 256;
        for (std::uint32_t x = 0; x < newW; ++x) {
            const std::uint64_t sx = position(x, w, newW, false);
            const std::uint64_t ix = sx / 256, fx = sx % 256;
            for (std::uint32_t k = 0; k < c; ++k) {
                // Neighbours of weight 0 are not read (they may lie outside the image).
                std::uint64_t sum = at(ix, iy, k) * (256 - fx) * (256 - fy);
                if (fx != 0) sum += at(ix + 1, iy, k) * fx * (256 - fy);
                if (fy != 0) sum += at(ix, iy + 1, k) * (256 - fx) * fy;
                if (fx != 0 && fy != 0) sum += at(ix + 1, iy + 1, k) * fx * fy;
                out.push_back(static_cast<std::uint8_t>(sum / 65536));
            }
        }
    }
    return out;
}

// Runs `check` once per vector path, and leaves the default behind.
template <typename Check>
void ForEachVectorPath(Check check) {
    for (ResampleVectors vectors : {ResampleVectors::None, ResampleVectors::Sse2, ResampleVectors::Widest}) {
        SetResampleVectorsForTesting(vectors);
        SCOPED_TRACE(vectors == ResampleVectors::None   ? "no vectors"
                     : vectors == ResampleVectors::Sse2 ? "SSE2"
                                                        : "widest vectors");
        check();
    }
    SetResampleVectorsForTesting(ResampleVectors::Widest);
}

Bytes RandomBytes(std::size_t n, std::mt19937& rng) {
    Bytes b(n);
    for (auto& v : b) v = static_cast<std::uint8_t>(rng());
    return b;
}

void CheckShapes() {
    struct Shape {
        std::uint32_t w, h, newW, newH;
    };
    const Shape shapes[] = {
        {1024, 1024, 512, 512}, {640, 480, 512, 512}, {768, 300, 1024, 256}, {3, 1, 4, 1},
        {1, 5, 1, 8},           {2, 2, 1, 1},         {1, 1, 7, 3},          {7, 5, 3, 9},
        {17, 13, 16, 16},       {5, 33, 64, 2},       {31, 7, 30, 6},        {64, 64, 63, 65},
        {9, 9, 9, 9},           {2, 3, 37, 41},       {100, 1, 3, 1},        {13, 11, 1, 6},
    };
    std::mt19937 rng(15);
    for (const Shape& s : shapes) {
        for (std::uint32_t c = 1; c <= 5; ++c) {
            // The big image once, in RGB: it is the upload's common case and slow in the oracle.
            if (s.w >= 640 && c != 3) continue;
            const Bytes source = RandomBytes(std::size_t{s.w} * s.h * c, rng);
            Plain p(source, s.w, s.h, static_cast<std::int32_t>(c));
            ASSERT_EQ(ResizeImage(p.pixels, p.width, p.height, p.components, s.newW, s.newH,
                                  RESIZE_BILINEAR),
                      IMAGE_OK);
            ASSERT_EQ(p.Data(), OracleBilinear(source, s.w, s.h, c, s.newW, s.newH))
                << s.w << "x" << s.h << " -> " << s.newW << "x" << s.newH << ", " << c
                << " channels";
        }
    }
}

TEST(ResizeBilinear, GivesTheFixedPointRuleByteForByte) { ForEachVectorPath(CheckShapes); }

// Extremes of every weight: all 0, all 255, and alternating 0 / 255 pixels, so that each of the
// four products reaches its largest value (no sum may overflow or lose a bit).
void CheckExtremes() {
    for (std::uint32_t c : {1u, 3u, 4u}) {
        for (int pattern = 0; pattern < 3; ++pattern) {
            const std::uint32_t w = 29, h = 23;
            Bytes source(std::size_t{w} * h * c);
            for (std::size_t i = 0; i < source.size(); ++i) {
                const std::size_t pixel = i / c;
                source[i] = pattern == 0   ? 0
                            : pattern == 1 ? 255
                                           : (((pixel % w) + pixel / w) % 2 ? 255 : 0);
            }
            for (const auto& size : {std::pair<std::uint32_t, std::uint32_t>{11, 40}, {64, 8}}) {
                Plain p(source, w, h, static_cast<std::int32_t>(c));
                ASSERT_EQ(ResizeImage(p.pixels, p.width, p.height, p.components, size.first,
                                      size.second, RESIZE_BILINEAR),
                          IMAGE_OK);
                ASSERT_EQ(p.Data(), OracleBilinear(source, w, h, c, size.first, size.second))
                    << c << " channels, pattern " << pattern;
            }
        }
    }
}

TEST(ResizeBilinear, ExtremeValuesKeepTheRule) { ForEachVectorPath(CheckExtremes); }

}  // namespace
