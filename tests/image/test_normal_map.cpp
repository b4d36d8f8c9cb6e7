// Height maps to normal maps: flat maps, slopes of 32 grey levels per pixel in each direction
// (45 degrees) with the clamped edges at half the slope, RGB maps made grey first, the refusals,
// and the mipmap flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "image/image.h"
#include "image/normal_map.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;

namespace {

struct Map {
    unsigned char* pixels = nullptr;
    std::uint32_t width = 0, height = 0;
    std::int32_t components = 0;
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
    bool Make() { return MakeNormalMap(pixels, width, height, components, flags); }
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

}  // namespace
