// Mipmap levels: the rounded box average, the renormalising average of normal maps, levels of
// width or height 1, whole non-square chains down to 1 x 1 against a direct computation, and the
// chain sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/image.h"
#include "image/mipmap.h"
#include "math/vector3.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;

namespace {

Bytes Downsample(const Bytes& source, std::uint32_t w, std::uint32_t h, int c,
                 std::uint32_t flags = 0) {
    Bytes out(std::size_t(MipLevelSide(w)) * MipLevelSide(h) * c);
    DownsampleImage(out.data(), source.data(), w, h, c, flags);
    return out;
}

// One level computed pixel by pixel from the rules (the four source pixels, then the average).
Bytes ExpectedLevel(const Bytes& s, std::uint32_t w, std::uint32_t h, int c, bool normal) {
    const std::uint32_t dx = w >= 2 ? 1 : 0, dy = h >= 2 ? 1 : 0;
    Bytes out;
    for (std::uint32_t y = 0; y < MipLevelSide(h); ++y) {
        for (std::uint32_t x = 0; x < MipLevelSide(w); ++x) {
            const std::size_t p[4] = {(2 * y * w + 2 * x) * c, (2 * y * w + 2 * x + dx) * c,
                                      ((2 * y + dy) * w + 2 * x) * c,
                                      ((2 * y + dy) * w + 2 * x + dx) * c};
            int sum[8] = {};
            for (int k = 0; k < c; ++k)
                sum[k] = s[p[0] + k] + s[p[1] + k] + s[p[2] + k] + s[p[3] + k];
            if (normal) {
                const float v[3] = {float(sum[0] - 510), float(sum[1] - 510), float(sum[2] - 510)};
                const float r = FastInvSqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                for (int k = 0; k < 3; ++k)
                    out.push_back(static_cast<std::uint8_t>(int((r * v[k] + 1.0f) * 127.5f)));
                for (int k = 3; k < c; ++k)
                    out.push_back(static_cast<std::uint8_t>((sum[k] + 2) / 4));
            } else {
                for (int k = 0; k < c; ++k)
                    out.push_back(static_cast<std::uint8_t>((sum[k] + 2) / 4));
            }
        }
    }
    return out;
}

TEST(DownsampleImage, RoundsTheBoxAverage) {
    // One 2 x 2 grey source per case: (a + b + c + d + 2) / 4.
    const struct {
        Bytes source;
        std::uint8_t average;
    } cases[] = {{{0, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1},           {{0, 1, 1, 1}, 1},
                 {{1, 1, 2, 2}, 2}, {{255, 255, 255, 254}, 255}, {{10, 20, 30, 41}, 25}};
    for (const auto& c : cases) EXPECT_EQ(Downsample(c.source, 2, 2, 1), Bytes{c.average});
}

TEST(DownsampleImage, RenormalisesTheAveragedNormal) {
    // s = (254, 254, -2): the mean direction at unit length.
    const Bytes source = {255, 127, 127, 127, 255, 127, 255, 127, 127, 127, 255, 127};
    EXPECT_EQ(Downsample(source, 2, 2, 3, MIP_NORMAL_MAP), (Bytes{217, 217, 126}));
    EXPECT_EQ(Downsample(source, 2, 2, 3, 0), (Bytes{191, 191, 127}));  // the plain box filter
    // Four components: the fourth is box-averaged; two components ignore the flag.
    const Bytes rgba = {255, 127, 127, 10, 127, 255, 127, 20, 255, 127, 127, 30, 127, 255, 127, 41};
    EXPECT_EQ(Downsample(rgba, 2, 2, 4, MIP_NORMAL_MAP), (Bytes{217, 217, 126, 25}));
    EXPECT_EQ(Downsample({0, 0, 2, 2, 4, 4, 6, 6}, 2, 2, 2, MIP_NORMAL_MAP), (Bytes{3, 3}));
}

// A side of 1 averages a pixel with itself across it.
TEST(DownsampleImage, LevelsOfWidthOrHeightOneAverageAPixelWithItself) {
    EXPECT_EQ(Downsample({10, 20, 30, 41}, 4, 1, 1), (Bytes{15, 36}));
    EXPECT_EQ(Downsample({15, 36}, 2, 1, 1), (Bytes{26}));
    EXPECT_EQ(Downsample({10, 20, 30, 41}, 1, 4, 1), (Bytes{15, 36}));
    EXPECT_EQ(Downsample({77}, 1, 1, 1), (Bytes{77}));
}

// Whole chains, every level from the previous one, for non-square sizes, odd sides (whose last
// column or row is left out, as GL's level sizes are), every channel count and both filters.
TEST(DownsampleImage, NonSquareChainsDownToOneByOne) {
    const std::uint32_t sizes[][2] = {{16, 2}, {2, 16}, {32, 8}, {1, 8}, {8, 1}, {5, 3}, {7, 7}};
    std::uint32_t seed = 11;
    for (int c = 1; c <= 5; ++c) {
        for (bool normal : {false, true}) {
            for (const auto& size : sizes) {
                std::uint32_t w = size[0], h = size[1];
                Bytes level = dxttest::RandomBytes(std::size_t(w) * h * c, seed++);
                int levels = 1;
                while (w > 1 || h > 1) {
                    const Bytes next = Downsample(level, w, h, c, normal ? MIP_NORMAL_MAP : 0);
                    ASSERT_EQ(next, ExpectedLevel(level, w, h, c, normal && (c == 3 || c == 4)))
                        << c << " components, " << w << "x" << h << (normal ? " normal" : "");
                    level = next;
                    w = MipLevelSide(w);
                    h = MipLevelSide(h);
                    ++levels;
                }
                EXPECT_EQ(level.size(), std::size_t(c));
                const std::uint32_t longest = std::max(size[0], size[1]);
                EXPECT_EQ(levels, 1 + int(std::floor(std::log2(double(longest)))));
            }
        }
    }
}

TEST(MipChainSize, SumsTheLevelsDownToOneByOne) {
    EXPECT_EQ(MipChainSize(256, 256, 3),
              3u * (65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 1));
    EXPECT_EQ(MipChainSize(4, 1, 2), 2u * (4 + 2 + 1));
    EXPECT_EQ(MipChainSize(1, 1, 4), 4u);
    EXPECT_EQ(MipChainSize(256, 128, 1), 1u * (32768 + 8192 + 2048 + 512 + 128 + 32 + 8 + 2 + 1));
    EXPECT_EQ(MipChainSize(0, 4, 3), 0u);
    EXPECT_EQ(MipChainSize(4, 4, 0), 0u);
    EXPECT_EQ(MipChainSize(0xFFFFFFFFu, 0xFFFFFFFFu, 4), 0u);  // overflow
    EXPECT_EQ(PlainImageBytes(0xFFFFFFFFu, 0xFFFFFFFFu, 2), 0u);
    EXPECT_EQ(PlainImageBytes(640, 480, 3), 921600u);
}

}  // namespace
