// The neighbourhood-filter driver and the grey conversion: the windows the kernel sees under both
// edge modes (against a direct computation, for asymmetric extents and extents larger than the
// image), the driver's refusals, and the grey weights.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/filter.h"
#include "image/image.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

namespace {

// A kernel whose output pixel is its whole window (userData: the window's size in bytes).
int CopyWindow(unsigned char* out, const unsigned char* window, int bytes) {
    // The byte count arrives as userData, which FilterImage hands on unchanged. It must equal
    // (left + right + 1) x (up + down + 1) x components of the call, or the copy misses or
    // overruns the window.
    std::memcpy(out, window, static_cast<std::size_t>(bytes));
    return 1;
}


// Every pixel's window, computed directly from the edge-mode rules.
Bytes ExpectedWindows(const Bytes& image, int w, int h, int c, int left, int up, int right,
                      int down, int mode) {
    // Maps a coordinate outside 0 .. n - 1 back into the image. In C++ the remainder keeps the
    // sign of the dividend, so wrapping adds n and reduces again: with n = 2, i = -3 gives -1,
    // then 1. One subtraction of n would not do, because an extent may exceed the image.
    auto index = [mode](int i, int n) {
        if (mode == EDGE_CLAMP) return i < 0 ? 0 : (i >= n ? n - 1 : i);
        return ((i % n) + n) % n;
    };
    Bytes out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both ends are included, giving up + down + 1 rows of left + right + 1 pixels, top
            // row first. CopyWindow copies the window in the order the driver laid it out, so this
            // order is part of what is checked.
            for (int i = -up; i <= down; ++i) {
                for (int j = -left; j <= right; ++j) {
                    const std::size_t at = (std::size_t(index(y + i, h)) * w + index(x + j, w)) * c;
                    out.insert(out.end(), image.begin() + at, image.begin() + at + c);
                }
            }
        }
    }
    return out;
}

TEST(FilterImage, TopLeftWindowUnderClampAndWrap) {
    const Bytes image = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        int mode;
        Bytes window;
    };
    const Case cases[] = {
        {EDGE_CLAMP, {1, 1, 2, 1, 1, 2, 4, 4, 5}},  // border pixels repeated
        {EDGE_WRAP,
         {9, 7, 8, 3, 1, 2, 6, 4, 5}},  // upper row from the bottom, left column from the right
    };
    for (const Case& c : cases) {
        // A fresh image for each mode, because FilterImage changes the fields in place: afterwards
        // the image has 9 components.
        Plain p(image, 3, 3, 1);
        // One pixel on each side makes a 3 x 3 window of one byte each. The last two arguments are
        // both 9: the components of an output pixel, and the userData that tells CopyWindow how
        // much to copy.
        ASSERT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, CopyWindow, 1, 1, 1, 1,
                              c.mode, 3, 3, 9, 9),
                  IMAGE_OK);
        EXPECT_EQ(p.components, 9);
        // The first 9 bytes are the output pixel for the top-left input pixel, whose window
        // crosses two borders at once.
        EXPECT_EQ(Bytes(p.pixels, p.pixels + 9), c.window) << "mode " << c.mode;
    }
}

TEST(FilterImage, EveryWindowMatchesTheEdgeRules) {
    struct Case {
        int w, h, c, left, up, right, down;
    };
    const Case cases[] = {
        {5, 4, 2, 2, 0, 1, 3},  // asymmetric extents
        {7, 2, 3, 3, 1, 0, 2},  // extents larger than the height
        {1, 1, 1, 2, 2, 2, 2},  // a single pixel: every window pixel is that pixel
        {9, 6, 1, 1, 1, 1, 1},
    };
    // Counting up gives each run its own bytes, yet the same ones every time, so a failure can be
    // repeated.
    std::uint32_t seed = 3;
    for (const Case& k : cases) {
        for (int mode : {EDGE_CLAMP, EDGE_WRAP}) {
            const Bytes image = dxttest::RandomBytes(std::size_t(k.w) * k.h * k.c, seed++);
            // The first case gives (2 + 1 + 1) x (0 + 3 + 1) x 2 = 32 bytes. The value serves both
            // as output components and as userData, so one kernel call fills exactly one output
            // pixel.
            const int window = (k.left + k.right + 1) * (k.up + k.down + 1) * k.c;
            Plain p(image, k.w, k.h, k.c);
            ASSERT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, CopyWindow, k.left,
                                  k.up, k.right, k.down, mode, k.w, k.h, window, window),
                      IMAGE_OK);
            EXPECT_EQ(p.Data(),
                      ExpectedWindows(image, k.w, k.h, k.c, k.left, k.up, k.right, k.down, mode))
                << k.w << "x" << k.h << " mode " << mode;
        }
    }
}

// Returns more output pixels than it writes, so the driver has to move on by the returned count,
// not by the bytes stored.
int WritesOneClaimsThree(unsigned char* out, const unsigned char* window, int) {
    out[0] = window[0];
    return 3;
}

// A kernel that claims more pixels than are left is not called again once the output is full.
TEST(FilterImage, StopsCallingAKernelWhenTheOutputIsFull) {
    // All extents are 0, so a window is just its own pixel. The first call writes 10 at output
    // pixel 0 and claims pixels 0 to 2; the second writes 20 at pixel 3 and claims two pixels too
    // many. Inputs 30 and 40 are never used, and the claimed but unwritten pixels must read as 0.
    Plain p({10, 20, 30, 40}, 2, 2, 1);
    ASSERT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, WritesOneClaimsThree, 0, 0, 0,
                          0, EDGE_CLAMP, 2, 2, 1, 0),
              IMAGE_OK);
    EXPECT_EQ(p.Data(), (Bytes{10, 0, 0, 20}));
}

TEST(FilterImage, RefusesUnusableArgumentsAndChangesNothing) {
    struct Case {
        const char* what;
        std::uint32_t w, h;
        std::int32_t c;
        int extent, mode;
        std::uint32_t outW, outH;
        std::int32_t outC;
    };
    // Each row breaks one rule and keeps the rest valid, so that the refusal has one cause. The
    // zero-width row therefore also asks for an output width of 0, which is not smaller than its
    // input.
    const Case cases[] = {
        {"zero side", 0, 2, 1, 1, EDGE_CLAMP, 0, 2, 1},
        {"no components", 2, 2, 0, 1, EDGE_CLAMP, 2, 2, 1},
        {"negative extent", 2, 2, 1, -1, EDGE_CLAMP, 2, 2, 1},
        {"extent above the limit", 2, 2, 1, FILTER_MAX_EXTENT + 1, EDGE_WRAP, 2, 2, 1},
        {"unknown edge mode", 2, 2, 1, 1, 2, 2, 2, 1},
        {"output smaller than the input", 2, 2, 1, 1, EDGE_CLAMP, 1, 2, 1},
        {"no output bytes", 2, 2, 1, 1, EDGE_CLAMP, 2, 2, 0},
    };
    for (const Case& k : cases) {
        Plain p({1, 2, 3, 4}, k.w, k.h, k.c);
        // An unchanged pointer shows that a refused call did not swap the buffer, which p still
        // owns and frees.
        unsigned char* before = p.pixels;
        EXPECT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, CopyWindow, k.extent, 1, 1,
                              1, k.mode, k.outW, k.outH, k.outC, 1),
                  IMAGE_BAD_ARGUMENT)
            << k.what;
        EXPECT_EQ(p.pixels, before) << k.what;
        EXPECT_EQ(p.width, k.w) << k.what;
        EXPECT_EQ(p.components, k.c) << k.what;
    }
    // The size, extents and output are all valid here, which leaves the null kernel as the only
    // ground for refusal.
    Plain p({1}, 1, 1, 1);
    EXPECT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, nullptr, 0, 0, 0, 0,
                          EDGE_CLAMP, 1, 1, 1, 0),
              IMAGE_BAD_ARGUMENT);
}

TEST(ToGreyscale, WeighsRedGreenBlueAndDropsAlpha) {
    // One pixel each of red, green, blue and white. Green gives (151 x 255 + 128) / 256 = 150
    // after truncation. The weights add up to 256, so white stays 255.
    Plain rgb({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, 4, 1, 3);
    ASSERT_EQ(ToGreyscale(rgb.pixels, rgb.width, rgb.height, rgb.components), IMAGE_OK);
    EXPECT_EQ(rgb.components, 1);
    EXPECT_EQ(rgb.Data(), (Bytes{77, 150, 28, 255}));  // (77 R + 151 G + 28 B + 128) / 256

    // The alphas 7 and 255 must leave no trace: the black pixel still comes out as 0 although its
    // alpha is at the maximum.
    Plain rgba({100, 150, 200, 7, 0, 0, 0, 255}, 2, 1, 4);
    ASSERT_EQ(ToGreyscale(rgba.pixels, rgba.width, rgba.height, rgba.components), IMAGE_OK);
    EXPECT_EQ(rgba.Data(), (Bytes{140, 0}));  // (7700 + 22650 + 5600 + 128) / 256 = 140
}

TEST(ToGreyscale, RefusesFewerThanThreeComponents) {
    for (std::int32_t c : {1, 2}) {
        // Four bytes are enough for 2 x 1 pixels at either component count; PlainImage copies the
        // data given and does not compare its length with the size fields.
        Plain p({1, 2, 3, 4}, 2, 1, c);
        unsigned char* before = p.pixels;
        EXPECT_EQ(ToGreyscale(p.pixels, p.width, p.height, p.components), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(p.pixels, before);
        EXPECT_EQ(p.components, c);
    }
}

}  // namespace
