// The nearest and cubic modes of ResizeImage: constant images stay constant (sides of 1
// included), nearest positions by hand, CubicInterpolate by hand, the cubic resize against a
// pixel-by-pixel reading of its definition (4 x 4 neighbourhood clamped to the image, rows first,
// only the end result limited to 0 to 255), and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "image/image.h"
#include "image/resize.h"
#include "image/resize_modes.h"
#include "tests/image/test_dxt_support.h"

namespace {

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

Bytes Resized(const Bytes& image, std::uint32_t w, std::uint32_t h, std::int32_t c,
              std::uint32_t w2, std::uint32_t h2, int mode) {
    Plain p(image, w, h, c);
    EXPECT_EQ(ResizeImage(p.pixels, p.width, p.height, p.components, w2, h2, mode), IMAGE_OK);
    EXPECT_EQ(p.width, w2);
    EXPECT_EQ(p.height, h2);
    return p.Data();
}

// The cubic of the definition: (f (f ((p0 - p1) 128 + (f - 128)(p1 + p3 - p0 - p2))
// + (p2 - p0) 16384) + p1 2^21) >> 21.
long long Cubic(long long p0, long long p1, long long p2, long long p3, long long f) {
    const long long n =
        f * (f * ((p0 - p1) * 128 + (f - 128) * (p1 + p3 - p0 - p2)) + (p2 - p0) * 16384) +
        p1 * (1LL << 21);
    return n >= 0 ? n / (1LL << 21) : -((-n + (1LL << 21) - 1) / (1LL << 21));  // floor
}

Bytes CubicReference(const Bytes& image, int w, int h, int c, int w2, int h2) {
    Bytes out;
    for (int y = 0; y < h2; ++y) {
        const long long sy = h2 > 1 ? (long long)y * (h - 1) * 128 / (h2 - 1) : 0;
        for (int x = 0; x < w2; ++x) {
            const long long sx = w2 > 1 ? (long long)x * (w - 1) * 128 / (w2 - 1) : 0;
            for (int k = 0; k < c; ++k) {
                long long column[4];
                for (int i = 0; i < 4; ++i) {
                    const int row = std::clamp(int(sy / 128) - 1 + i, 0, h - 1);
                    long long p[4];
                    for (int j = 0; j < 4; ++j) {
                        const int col = std::clamp(int(sx / 128) - 1 + j, 0, w - 1);
                        p[j] = image[(std::size_t(row) * w + col) * c + k];
                    }
                    column[i] = Cubic(p[0], p[1], p[2], p[3], sx % 128);
                }
                const long long v = Cubic(column[0], column[1], column[2], column[3], sy % 128);
                out.push_back(static_cast<std::uint8_t>(std::clamp(v, 0LL, 255LL)));
            }
        }
    }
    return out;
}

TEST(ResizeModes, ConstantImagesStayConstant) {
    const std::uint32_t cases[][4] = {
        {1, 1, 5, 3}, {7, 5, 3, 2}, {7, 5, 1, 1}, {1, 4, 6, 1}, {4, 4, 13, 9}, {3, 8, 2, 17},
    };
    for (const auto& s : cases) {
        for (const int mode : {RESIZE_NEAREST, RESIZE_CUBIC}) {
            for (const std::int32_t c : {1, 4}) {
                SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]) + " to " +
                             std::to_string(s[2]) + "x" + std::to_string(s[3]) + " mode " +
                             std::to_string(mode) + " c " + std::to_string(c));
                Bytes image;
                for (std::uint32_t n = 0; n < s[0] * s[1]; ++n) {
                    image.insert(image.end(), {231, 0, 255, 17});  // extreme and middle bytes
                }
                image.resize(std::size_t(s[0]) * s[1] * c);
                if (c == 1) std::fill(image.begin(), image.end(), 231);
                Bytes expected;
                for (std::uint32_t n = 0; n < s[2] * s[3]; ++n) {
                    expected.insert(expected.end(), image.begin(), image.begin() + c);
                }
                EXPECT_EQ(Resized(image, s[0], s[1], c, s[2], s[3], mode), expected);
            }
        }
    }
}

TEST(ResizeModes, NearestPositions) {
    // x (W - 1) / (W' - 1): 3 to 5 takes columns 0 0 1 1 2; 5 to 3 takes 0 2 4; an output side
    // of 1 takes the first.
    EXPECT_EQ(Resized({10, 20, 30}, 3, 1, 1, 5, 1, RESIZE_NEAREST), Bytes({10, 10, 20, 20, 30}));
    EXPECT_EQ(Resized({1, 2, 3, 4, 5}, 1, 5, 1, 1, 3, RESIZE_NEAREST), Bytes({1, 3, 5}));
    EXPECT_EQ(Resized({1, 2, 3, 4, 5, 6}, 3, 2, 1, 1, 1, RESIZE_NEAREST), Bytes({1}));
}

TEST(ResizeModes, CubicInterpolateByHand) {
    EXPECT_EQ(CubicInterpolate(9, 20, 30, 99, 0), 20);     // f = 0: p1
    EXPECT_EQ(CubicInterpolate(10, 20, 30, 40, 64), 25);   // a line: halfway
    EXPECT_EQ(CubicInterpolate(0, 0, 255, 255, 64), 127);  // 127.5, shifted down
    EXPECT_EQ(CubicInterpolate(0, 0, 255, 255, 96), 191);  // 191.25
    // An overshoot below 0 floors: -31.875 gives -32.
    EXPECT_EQ(CubicInterpolate(255, 0, 0, 0, 64), -32);
}

TEST(ResizeModes, CubicMatchesTheDefinitionPixelByPixel) {
    std::mt19937 random(5);
    const int cases[][4] = {{5, 4, 11, 9}, {9, 7, 4, 3}, {1, 6, 4, 2},
                            {6, 1, 1, 5},  {2, 2, 7, 7}, {16, 3, 40, 8}};
    for (const auto& s : cases) {
        for (const int c : {1, 3}) {
            SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]) + " to " +
                         std::to_string(s[2]) + "x" + std::to_string(s[3]) + " c " +
                         std::to_string(c));
            // Random bytes of 0 and 255 mostly: steep steps make the cubic overshoot both ways.
            Bytes image(static_cast<std::size_t>(s[0]) * s[1] * c);
            for (auto& b : image) b = random() % 3 == 0 ? 128 : (random() % 2 ? 255 : 0);
            EXPECT_EQ(Resized(image, s[0], s[1], c, s[2], s[3], RESIZE_CUBIC),
                      CubicReference(image, s[0], s[1], c, s[2], s[3]));
        }
    }
}

TEST(ResizeModes, RefusalsChangeNothing) {
    const Bytes image = {1, 2, 3, 4};
    for (const int mode : {RESIZE_NEAREST, RESIZE_CUBIC}) {
        Plain p(image, 2, 2, 1);
        EXPECT_EQ(ResizeImage(p.pixels, p.width, p.height, p.components, 0, 3, mode),
                  IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(
            ResizeImage(p.pixels, p.width, p.height, p.components, RESIZE_MAX_SIDE + 1, 1, mode),
            IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(p.Data(), image);
        EXPECT_EQ(p.width, 2u);
    }
    Plain p(image, 2, 2, 1);
    EXPECT_EQ(ResizeImage(p.pixels, p.width, p.height, p.components, 3, 3, 3), IMAGE_UNSUPPORTED);
}

}  // namespace
