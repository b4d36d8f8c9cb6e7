// The bilinear resize the upload uses for power-of-two sides: the fixed-point positions (the last
// row's 1/256 of the row above, the last column's zero weight), sides of 1 on either end (which
// the formulas would divide by zero or reach past), and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/image.h"
#include "image/resize.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

namespace {

int Resize(Plain& p, std::uint32_t w, std::uint32_t h, int mode = RESIZE_BILINEAR) {
    return ResizeImage(p.pixels, p.width, p.height, p.components, w, h, mode);
}

TEST(ResizeImage, BilinearPositionsInFixedPoint) {
    struct Case {
        const char* what;
        Bytes source;
        std::uint32_t w, h, newW, newH;
        Bytes expected;
    };
    const Case cases[] = {
        // Columns: sx = x (W - 1) 256 / (W' - 1) = 0, 128, 256; the last column is source column 1.
        {"columns", {0, 255}, 2, 1, 3, 1, {0, 127, 255}},
        // Rows: the last row is 1/256 of row H - 2 and 255/256 of row H - 1.
        {"rows", {0, 255}, 1, 2, 1, 2, {0, 254}},
        {"rows growing", {0, 255}, 1, 2, 1, 3, {0, 127, 254}},
        // A side of 1 that stays 1 (3 x 1 rounds to 4 x 1 in the upload).
        {"width only", {0, 128, 255}, 3, 1, 4, 1, {0, 85, 170, 255}},
        // To a side of 1: the first source row and column alone.
        {"to one pixel", {9, 1, 2, 3}, 2, 2, 1, 1, {9}},
        // From a side of 1: every output row is that row.
        {"from one row", {40, 80}, 2, 1, 2, 3, {40, 80, 40, 80, 40, 80}},
    };
    for (const Case& c : cases) {
        Plain p(c.source, c.w, c.h, 1);
        ASSERT_EQ(Resize(p, c.newW, c.newH), IMAGE_OK) << c.what;
        EXPECT_EQ(p.width, c.newW);
        EXPECT_EQ(p.height, c.newH);
        EXPECT_EQ(p.Data(), c.expected) << c.what;
    }
}

TEST(ResizeImage, BlendsEveryChannelWithTheSameWeights) {
    // 2 x 2 RGB to 3 x 3: the centre is the mean of the four at (128, 128) for columns, and rows
    // take 255/256 of the lower row in the last output row.
    Plain p({0, 100, 200, 255, 100, 0, 255, 0, 100, 0, 200, 100}, 2, 2, 3);
    ASSERT_EQ(Resize(p, 3, 3), IMAGE_OK);
    const Bytes d = p.Data();
    EXPECT_EQ(Bytes(d.begin(), d.begin() + 9), (Bytes{0, 100, 200, 127, 100, 100, 255, 100, 0}));
    // Centre: (0 + 255 + 255 + 0) / 4 = 127.5, (100 + 100 + 0 + 200) / 4 = 100, (200 + 0 + 100 +
    // 100) / 4 = 100.
    EXPECT_EQ(Bytes(d.begin() + 12, d.begin() + 15), (Bytes{127, 100, 100}));
}

TEST(ResizeImage, RefusesOtherModesAndUnusableSizes) {
    Plain p({1, 2, 3, 4}, 2, 2, 1);
    unsigned char* before = p.pixels;
    EXPECT_EQ(Resize(p, 4, 4, 3), IMAGE_UNSUPPORTED);  // no such mode
    EXPECT_EQ(Resize(p, 4, 4, -1), IMAGE_UNSUPPORTED);
    EXPECT_EQ(Resize(p, 0, 4), IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(Resize(p, 4, RESIZE_MAX_SIDE + 1), IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(p.pixels, before);
    EXPECT_EQ(p.width, 2u);
    Plain none({}, 2, 2, 0);
    EXPECT_EQ(Resize(none, 4, 4), IMAGE_BAD_ARGUMENT);
}

}  // namespace
