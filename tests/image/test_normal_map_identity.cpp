// MakeNormalMap against the generic form of the same computation: FilterImage handing every
// clamped 3 x 3 window to NormalMapKernel. Seeded random, extreme and smooth height maps of many
// shapes (sides of 1 and 2, odd sizes, wide and tall), grey and RGB; the bytes must be identical.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

#include "image/filter.h"
#include "image/image.h"
#include "image/normal_map.h"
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
    std::uint32_t flags = 0;
    EXPECT_TRUE(MakeNormalMap(p.pixels, p.width, p.height, p.components, flags));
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

}  // namespace
