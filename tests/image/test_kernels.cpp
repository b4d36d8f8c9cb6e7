// The 3 x 3 kernels: each on hand-worked windows (clamps, the Laplacian's low 8 bits, the
// median), and FilterImage with them (whose whole-row form replaces the per-pixel calls) against a
// plain per-pixel reading of the formulas under both edge modes and for thin images.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "image/filter.h"
#include "image/image.h"
#include "image/kernels.h"
#include "tests/image/kernel_reference.h"
#include "tests/image/test_dxt_support.h"

namespace {

using kerneltest::Bytes;
using Plain = dxttest::PlainImage;

struct Named {
    const char* name;
    FilterKernel kernel;
};

const Named s_kernels[] = {
    {"sobel-x", SobelXKernel},      {"sobel-y", SobelYKernel},  {"sobel", SobelMagnitudeKernel},
    {"laplacian", LaplacianKernel}, {"median", MedianKernel},   {"gaussian", GaussianKernel},
    {"mean", MeanKernel},           {"sharpen", SharpenKernel},
};

// A 3-byte window whose three channels hold the given 3 x 3 grids (row-major).
Bytes Window(const int (&r)[9], const int (&g)[9], const int (&b)[9]) {
    Bytes w;
    for (int n = 0; n < 9; ++n) {
        w.push_back(std::uint8_t(r[n]));
        w.push_back(std::uint8_t(g[n]));
        w.push_back(std::uint8_t(b[n]));
    }
    return w;
}

TEST(Kernels, HandWorkedWindows) {
    // Red: a left-to-right ramp; green: bright centre on black; blue: black centre on white.
    const Bytes w = Window({0, 10, 20, 0, 10, 20, 0, 10, 20},  //
                           {0, 0, 0, 0, 255, 0, 0, 0, 0},      //
                           {255, 255, 255, 255, 0, 255, 255, 255, 255});
    struct Case {
        FilterKernel kernel;
        std::uint8_t r, g, b;
    };
    const Case cases[] = {
        // 2 (20 - 0) + 20 + 20 - 0 - 0 = 80; green's and blue's sums are 0.
        {SobelXKernel, 80, 0, 0},
        // No vertical change in any channel.
        {SobelYKernel, 0, 0, 0},
        {SobelMagnitudeKernel, 80, 0, 0},
        // Red: 10 + 0 + 20 + 10 - 40 = 0; green: |-1020| = 1020, low 8 bits 252; blue: 1020 -> 252.
        {LaplacianKernel, 0, 252, 252},
        // Red: 0 0 0 10 10 10 20 20 20; green: eight 0s; blue: eight 255s.
        {MedianKernel, 10, 0, 255},
        // Red: (0 + 20 + 0 + 40 + 40 + 0 + 20 + 0 + 20 ...) = 160 / 16; green 1020 / 16 = 63;
        // blue 12 x 255 / 16 = 191.
        {GaussianKernel, 10, 63, 191},
        // Red 80 / 8; green 0; blue 2040 / 8.
        {MeanKernel, 10, 0, 255},
        // Red 20 - 10; green 510 clamped to 255; blue -255 clamped to 0.
        {SharpenKernel, 10, 255, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t out[3] = {1, 2, 3};
        EXPECT_EQ(c.kernel(out, w.data(), 0), 1);
        EXPECT_EQ(out[0], c.r);
        EXPECT_EQ(out[1], c.g);
        EXPECT_EQ(out[2], c.b);
    }
}

TEST(Kernels, SignedSumsClampAndTheMagnitudeIsCapped) {
    // Red: right column white, Sobel-x +1020 (255); green: its mirror, -1020 (0); blue: a
    // Sobel-y sum of -6 (0) whose magnitude is 6. A magnitude of 1020 is capped at 255.
    const Bytes w = Window({0, 0, 255, 0, 0, 255, 0, 0, 255},  // x sum +1020
                           {255, 0, 0, 255, 0, 0, 255, 0, 0},  // x sum -1020
                           {0, 0, 0, 0, 0, 0, 1, 2, 1});       // x 0, y -6: magnitude 6
    std::uint8_t out[3];
    SobelXKernel(out, w.data(), 0);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    SobelYKernel(out, w.data(), 0);
    EXPECT_EQ(out[2], 0);
    SobelMagnitudeKernel(out, w.data(), 0);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[2], 6);
    const Bytes diagonal = Window({0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 3},
                                  {0, 0, 0, 0, 0, 0, 0, 0, 0});
    SobelMagnitudeKernel(out, diagonal.data(), 0);
    EXPECT_EQ(out[0], 1);  // sqrt(1 + 1) = 1.41
    EXPECT_EQ(out[1], 4);  // sqrt(9 + 9) = 4.24
}

// The kernels through a pointer FilterImage does not recognise: the per-pixel window path.
template <FilterKernel K>
int ThroughWindow(unsigned char* out, const unsigned char* window, int data) {
    return K(out, window, data);
}

const FilterKernel s_windowed[] = {
    ThroughWindow<SobelXKernel>,         ThroughWindow<SobelYKernel>,
    ThroughWindow<SobelMagnitudeKernel>, ThroughWindow<LaplacianKernel>,
    ThroughWindow<MedianKernel>,         ThroughWindow<GaussianKernel>,
    ThroughWindow<MeanKernel>,           ThroughWindow<SharpenKernel>,
};

TEST(Kernels, FilterImageMatchesTheFormulasUnderBothEdgeModes) {
    std::mt19937 random(13);
    const int sizes[][2] = {{1, 1}, {1, 6}, {7, 1}, {2, 2}, {9, 5}, {33, 4}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        Bytes image(std::size_t(w) * h * 3);
        for (auto& b : image) b = static_cast<std::uint8_t>(random());
        for (int n = 0; n < 8; ++n) {
            for (const int mode : {EDGE_CLAMP, EDGE_WRAP}) {
                SCOPED_TRACE(std::string(s_kernels[n].name) + " " + std::to_string(w) + " x " +
                             std::to_string(h) + (mode == EDGE_WRAP ? " wrap" : " clamp"));
                const Bytes expected =
                    kerneltest::Filter(s_kernels[n].name, image, w, h, mode == EDGE_WRAP);
                for (const FilterKernel kernel : {s_kernels[n].kernel, s_windowed[n]}) {
                    Plain p(image, w, h, 3);
                    ASSERT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, kernel, 1, 1,
                                          1, 1, mode, p.width, p.height, 3, 0),
                              IMAGE_OK);
                    EXPECT_EQ(p.Data(), expected);
                }
            }
        }
    }
}

TEST(Kernels, MedianOfEveryZeroOneWindow) {
    // A compare-exchange network that sorts every 0/1 input sorts every input, so the 512
    // windows of 0s and 255s prove the median's whole-row form.
    for (int bits = 0; bits < 512; ++bits) {
        Bytes image;
        int ones = 0;
        for (int n = 0; n < 9; ++n) {
            const std::uint8_t v = (bits >> n) & 1 ? 255 : 0;
            ones += v != 0;
            image.insert(image.end(), {v, v, v});
        }
        Plain p(image, 3, 3, 3);
        ASSERT_EQ(FilterImage(p.pixels, p.width, p.height, p.components, MedianKernel, 1, 1, 1, 1,
                              EDGE_CLAMP, 3, 3, 3, 0),
                  IMAGE_OK);
        EXPECT_EQ(p.pixels[4 * 3], ones >= 5 ? 255 : 0) << "window bits " << bits;
    }
}

}  // namespace
