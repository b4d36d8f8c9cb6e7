// Height maps to normal maps: flat maps, slopes of 32 grey levels per pixel in each direction
// (45 degrees) with the clamped edges at half the slope, RGB maps made grey first, the refusals
// (compressed data among them), plain chains, and the mipmap flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "image/dxt.h"
#include "image/image.h"
#include "image/normal_map.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;

namespace {

struct Map {
    unsigned char* pixels = nullptr;
    std::uint32_t width = 0, height = 0;
    std::int32_t components = 0;
    std::uint32_t format = IMAGE_PLAIN;
    std::uint32_t flags = 0;
    Map(std::uint32_t w, std::uint32_t h, std::int32_t c,
        const std::function<int(int, int)>& heightAt)
        : width(w), height(h), components(c) {
        Bytes data;
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                for (int k = 0; k < c; ++k)
                    data.push_back(static_cast<std::uint8_t>(heightAt(int(x), int(y))));
            }
        }
        pixels = dxttest::MallocCopy(data);
    }
    ~Map() { std::free(pixels); }
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;
    bool Make() { return MakeNormalMap(pixels, width, height, components, format, flags); }
    Bytes At(int x, int y) const {
        const unsigned char* p = pixels + (std::size_t(y) * width + x) * 3;
        return Bytes(p, p + 3);
    }
};

TEST(MakeNormalMap, AFlatMapPointsStraightUpEverywhere) {
    Map map(5, 4, 1, [](int, int) { return 100; });
    ASSERT_TRUE(map.Make());
    EXPECT_EQ(map.components, 3);
    EXPECT_EQ(map.width, 5u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(map.At(x, y), (Bytes{127, 127, 255})) << x << "," << y;
    }
}

// A rise of 32 per pixel tilts the normal 45 degrees away from the rise; at the clamped edges the
// Sobel sum sees half the slope.
TEST(MakeNormalMap, SlopesOfThirtyTwoTiltByFortyFiveDegrees) {
    struct Case {
        const char* what;
        std::function<int(int, int)> height;
        Bytes inside, edge;
        bool alongX;
    };
    const Case cases[] = {
        {"rising to the right",
         [](int x, int) { return 32 * x; },
         {37, 127, 217},
         {70, 127, 241},
         true},
        {"falling to the right",
         [](int x, int) { return 255 - 32 * x; },
         {217, 127, 217},
         {184, 127, 241},
         true},
        {"rising downwards",
         [](int, int y) { return 32 * y; },
         {127, 37, 217},
         {127, 70, 241},
         false},
    };
    for (const Case& c : cases) {
        Map map(6, 6, 1, c.height);
        ASSERT_TRUE(map.Make()) << c.what;
        for (int i = 0; i < 6; ++i) {
            for (int j = 1; j < 5; ++j) {
                EXPECT_EQ(c.alongX ? map.At(j, i) : map.At(i, j), c.inside)
                    << c.what << " " << i << "," << j;
            }
            for (int j : {0, 5}) {
                EXPECT_EQ(c.alongX ? map.At(j, i) : map.At(i, j), c.edge)
                    << c.what << " edge " << i << "," << j;
            }
        }
    }
}

TEST(MakeNormalMap, AnRgbMapIsMadeGreyFirst) {
    Map grey(6, 3, 1, [](int x, int y) { return 32 * x + 5 * y; });
    Map rgb(6, 3, 3,
            [](int x, int y) { return 32 * x + 5 * y; });  // R = G = B, so grey = the value
    ASSERT_TRUE(grey.Make());
    ASSERT_TRUE(rgb.Make());
    EXPECT_EQ(Bytes(rgb.pixels, rgb.pixels + 6 * 3 * 3),
              Bytes(grey.pixels, grey.pixels + 6 * 3 * 3));
}

TEST(MakeNormalMap, SetsTheNormalMapFlagAndKeepsTheOthers) {
    Map map(2, 2, 1, [](int, int) { return 0; });
    map.flags = 0x10;
    ASSERT_TRUE(map.Make());
    EXPECT_EQ(map.flags, 0x10u | MIP_NORMAL_MAP);
}

TEST(MakeNormalMap, RefusesRgbaTwoChannelAndEmptyMapsUnchanged) {
    for (std::int32_t c : {2, 4}) {
        Map map(3, 3, c, [](int x, int) { return x; });
        unsigned char* before = map.pixels;
        EXPECT_FALSE(map.Make());
        EXPECT_EQ(map.pixels, before);
        EXPECT_EQ(map.components, c);
        EXPECT_EQ(map.flags, 0u);
    }
    Map empty(3, 3, 1, [](int, int) { return 0; });
    std::free(empty.pixels);
    empty.pixels = nullptr;
    EXPECT_FALSE(empty.Make());
    EXPECT_EQ(empty.flags, 0u);
}

// S3TC blocks hold far fewer bytes than width x height x components (a DXT1 image of 3
// components has half a byte per pixel): they are refused untouched, never read as a grey or RGB
// plane (AddressSanitizer sees any read past the blocks).
TEST(MakeNormalMap, RefusesCompressedDataUnchanged) {
    const struct {
        std::uint32_t format;
        std::int32_t components;
    } cases[] = {
        {IMAGE_DXT1, 3},
        {IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 3},
        {IMAGE_DXT3, 4},
        {IMAGE_DXT5 | IMAGE_HAS_MIPMAPS, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Map map(1, 1, 1, [](int, int) { return 0; });
        std::free(map.pixels);
        const std::size_t bytes = DxtDataBytes(16, 16, c.format);
        map.pixels = dxttest::MallocCopy(Bytes(bytes, 0x55));
        map.width = map.height = 16;
        map.components = c.components;
        map.format = c.format;
        unsigned char* before = map.pixels;
        EXPECT_FALSE(map.Make());
        EXPECT_EQ(map.pixels, before);
        EXPECT_EQ(Bytes(map.pixels, map.pixels + bytes), Bytes(bytes, 0x55));
        EXPECT_EQ(map.width, 16u);
        EXPECT_EQ(map.components, c.components);
        EXPECT_EQ(map.format, c.format);
        EXPECT_EQ(map.flags, 0u);
    }
}

// A plain chain (a DDS decoded to pixels) gives the normal map of level 0 alone, and the format no
// longer claims a chain the new buffer does not hold.
TEST(MakeNormalMap, APlainChainGivesLevelZerosMapWithoutTheChain) {
    Map map(4, 2, 1, [](int x, int) { return 32 * x; });
    Map single(4, 2, 1, [](int x, int) { return 32 * x; });
    // Level 0 (4 x 2) followed by levels 2 x 1 and 1 x 1, as a chain holds them.
    unsigned char* chain = static_cast<unsigned char*>(std::malloc(8 + 2 + 1));
    std::memcpy(chain, map.pixels, 8);
    std::memset(chain + 8, 200, 3);
    std::free(map.pixels);
    map.pixels = chain;
    map.format = IMAGE_HAS_MIPMAPS;
    ASSERT_TRUE(map.Make());
    ASSERT_TRUE(single.Make());
    EXPECT_EQ(map.format, IMAGE_PLAIN);
    EXPECT_EQ(Bytes(map.pixels, map.pixels + 4 * 2 * 3), Bytes(single.pixels, single.pixels + 24));
}

}  // namespace
