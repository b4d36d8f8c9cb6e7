// MakeNormalMap against the generic form of the same computation: FilterImage handing every
// clamped 3 x 3 window to NormalMapKernel. Seeded random, extreme and smooth height maps of many
// shapes (sides of 1 and 2, odd sizes, wide and tall), grey and RGB; the bytes must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "image/filter.h"
#include "image/image.h"
#include "image/normal_map.h"
#include "image/normal_map_rows.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

namespace {

Bytes GenericNormalMap(const Bytes& grey, std::uint32_t w, std::uint32_t h) {
    Plain p(grey, w, h, 1);
    EXPECT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, NormalMapKernel, 1, 1, 1, 1,
                          EDGE_CLAMP, w, h, 3, 0),
              IMAGE_OK);
    return p.Data();
}

Bytes FastNormalMap(const Bytes& source, std::uint32_t w, std::uint32_t h, std::int32_t c) {
    Plain p(source, w, h, c);
    std::uint32_t format = IMAGE_PLAIN, flags = 0;
    EXPECT_TRUE(MakeNormalMap(p.pixels, p.width, p.height, p.components, format, flags));
    EXPECT_EQ(p.components, 3);
    return p.Data();
}

// Height patterns: noise (every gradient), a 0/255 checkerboard and stripes (the largest Sobel
// sums, both signs), and a smooth bowl (small gradients, where the square root matters most).
std::uint8_t HeightAt(int pattern, std::uint32_t x, std::uint32_t y, std::mt19937& rng) {
    switch (pattern) {
        case 0: return static_cast<std::uint8_t>(rng());
        case 1: return ((x + y) & 1) ? 255 : 0;
        case 2: return (x / 2 + (y % 3)) & 1 ? 255 : 0;
        default: {
            const int dx = int(x) - 40, dy = int(y) - 25;
            return static_cast<std::uint8_t>((dx * dx + 3 * dy * dy) / 16 % 256);
        }
    }
}

TEST(NormalMapIdentity, MatchesTheKernelThroughTheFilterDriver) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
        {1, 1},  {1, 9},  {9, 1},   {2, 2},   {3, 3},   {2, 7},   {7, 2},  {5, 4},
        {17, 5}, {16, 16}, {33, 31}, {95, 3}, {4, 101}, {130, 67}, {1024, 7}, {257, 256},
    };
    std::mt19937 rng(2026);
    for (const auto& [w, h] : sizes) {
        for (int pattern = 0; pattern < 4; ++pattern) {
            Bytes grey(std::size_t{w} * h);
            for (std::uint32_t y = 0; y < h; ++y) {
                for (std::uint32_t x = 0; x < w; ++x) grey[std::size_t{y} * w + x] = HeightAt(pattern, x, y, rng);
            }
            ASSERT_EQ(FastNormalMap(grey, w, h, 1), GenericNormalMap(grey, w, h))
                << w << "x" << h << " pattern " << pattern;
        }
    }
}

TEST(NormalMapIdentity, RgbMapsMatchTheirGreyPlaneThroughTheFilterDriver) {
    std::mt19937 rng(7);
    const std::uint32_t w = 37, h = 19;
    Bytes rgb(std::size_t{w} * h * 3);
    for (auto& v : rgb) v = static_cast<std::uint8_t>(rng());
    Bytes grey(std::size_t{w} * h);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        grey[i] = static_cast<std::uint8_t>(
            (77u * rgb[3 * i] + 151u * rgb[3 * i + 1] + 28u * rgb[3 * i + 2] + 128u) >> 8);
    }
    EXPECT_EQ(FastNormalMap(rgb, w, h, 3), GenericNormalMap(grey, w, h));
}

// Every pair of Sobel sums a window can give (each in -1020..1020), against the kernel's rule
// written out as it stands: the double-precision square root, truncation, and the three shifted
// sums. The pairs go in runs of 1 to 40 so that the wide steps (sixteen and eight at a time) and
// the remainder all meet the values in every lane.
TEST(NormalMapIdentity, EveryPairOfSobelSumsEncodesAsTheKernelRuleDoes) {
    constexpr int LIMIT = 1020;
    std::vector<std::int16_t> gx, gy;
    for (int x = -LIMIT; x <= LIMIT; ++x) {
        for (int y = -LIMIT; y <= LIMIT; ++y) {
            gx.push_back(static_cast<std::int16_t>(x));
            gy.push_back(static_cast<std::int16_t>(y));
        }
    }
    Bytes fast(gx.size() * 3 + 1, 0xAB);  // one guard byte
    for (std::size_t i = 0, run = 1; i < gx.size(); i += run, run = run % 40 + 1) {
        const std::size_t n = std::min(run, gx.size() - i);
        EncodeSobelNormals(gx.data() + i, gy.data() + i, n, fast.data() + 3 * i);
    }
    EXPECT_EQ(fast.back(), 0xAB) << "wrote past the last pixel";
    int mismatches = 0;
    for (std::size_t i = 0; i < gx.size() && mismatches < 5; ++i) {
        const int x = gx[i], y = gy[i];
        const int g =
            static_cast<int>(1044480.0 / std::sqrt(static_cast<double>(x * x + y * y + 65536)));
        const unsigned char expected[3] = {static_cast<unsigned char>((g * x + 0xFF000) >> 13),
                                           static_cast<unsigned char>((g * y + 0xFF000) >> 13),
                                           static_cast<unsigned char>((g + 4080) >> 5)};
        if (std::memcmp(expected, fast.data() + 3 * i, 3) != 0) {
            ++mismatches;
            ADD_FAILURE() << "gx " << x << " gy " << y;
        }
    }
}

}  // namespace
