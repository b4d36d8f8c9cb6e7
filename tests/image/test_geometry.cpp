// Mirror, flip, transpose and rotation: hand-worked small images, quarter and half turns against
// compositions of mirror, flip and transpose, the fitted size in every quadrant, and tiny images
// at many angles (which must never read outside the input: AddressSanitizer watches).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "image/geometry.h"
#include "image/image.h"
#include "tests/image/test_dxt_support.h"

namespace {

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

using Op = int (*)(unsigned char*&, std::uint32_t&, std::uint32_t&, std::int32_t&);

// `ops` applied in order to a copy of the image; its bytes, width and height.
struct Result {
    Bytes data;
    std::uint32_t width, height;
    // The size is compared along with the bytes because the same bytes can describe different
    // shapes, such as 3 x 2 and 2 x 3.
    bool operator==(const Result& o) const {
        return data == o.data && width == o.width && height == o.height;
    }
};

Result Apply(const Bytes& image, std::uint32_t w, std::uint32_t h, std::int32_t c,
             std::initializer_list<Op> ops) {
    // The operations take the fields by reference and may replace the buffer, so each one works on
    // what the last one left. Whatever pointer remains is passed to free by the destructor, after
    // Data() has copied the pixels out.
    Plain p(image, w, h, c);
    // EXPECT rather than ASSERT, since the fatal form returns without a value and cannot be used
    // in a function that returns a Result.
    for (const Op op : ops) EXPECT_EQ(op(p.pixels, p.width, p.height, p.components), IMAGE_OK);
    return {p.Data(), p.width, p.height};
}

Result Rotated(const Bytes& image, std::uint32_t w, std::uint32_t h, std::int32_t c, float angle,
               int mode) {
    Plain p(image, w, h, c);
    EXPECT_EQ(RotateImage(p.pixels, p.width, p.height, p.components, angle, mode), IMAGE_OK);
    return {p.Data(), p.width, p.height};
}

Bytes Random(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes b(n);
    // The cast keeps the low 8 bits of each 32-bit draw. The standard fixes the sequence of
    // mt19937, so a seed gives the same image on every platform.
    for (auto& v : b) v = static_cast<std::uint8_t>(random());
    return b;
}

TEST(Geometry, MirrorFlipTransposeByHand) {
    // 3 x 2 pixels of 2 bytes: (row, column) encoded as 10 row + column, twice.
    const Bytes image = {0, 0, 1, 1, 2, 2, 10, 10, 11, 11, 12, 12};
    // Whole pixels move, not bytes: the pixel in column x goes to column 2 - x of its own row.
    EXPECT_EQ(Apply(image, 3, 2, 2, {MirrorImage}),
              (Result{{2, 2, 1, 1, 0, 0, 12, 12, 11, 11, 10, 10}, 3, 2}));
    EXPECT_EQ(Apply(image, 3, 2, 2, {FlipImage}),
              (Result{{10, 10, 11, 11, 12, 12, 0, 0, 1, 1, 2, 2}, 3, 2}));
    // Pixel (row, column) goes to (column, row), so the sides swap and the first output row is the
    // old column 0: pixels 0 and 10.
    EXPECT_EQ(Apply(image, 3, 2, 2, {TransposeImage}),
              (Result{{0, 0, 10, 10, 1, 1, 11, 11, 2, 2, 12, 12}, 2, 3}));
    EXPECT_EQ(Apply(image, 3, 2, 2, {TransposeImage, TransposeImage}), (Result{image, 3, 2}));
    // A 1-pixel-wide image: mirror leaves it, flip reverses it.
    EXPECT_EQ(Apply({1, 2, 3}, 1, 3, 1, {MirrorImage}), (Result{{1, 2, 3}, 1, 3}));
    EXPECT_EQ(Apply({1, 2, 3}, 1, 3, 1, {FlipImage}), (Result{{3, 2, 1}, 1, 3}));
}

TEST(Geometry, QuarterAndHalfTurnsAreMirrorFlipTransposeCompositions) {
    // The float nearest to pi is off by about 1e-7, so the exact matches below hold only if the
    // rotation absorbs an error that small in its sine and cosine.
    const float pi = 3.14159265f;
    // Odd, even, single-column and square images: a centre of rotation off by half a pixel would
    // show in one parity and not in the other.
    const std::uint32_t sizes[][2] = {{5, 3}, {4, 6}, {1, 4}, {7, 7}};
    for (const auto& size : sizes) {
        for (const std::int32_t c : {1, 3}) {
            const std::uint32_t w = size[0], h = size[1];
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " x " + std::to_string(c));
            const Bytes image = Random(std::size_t(w) * h * c, w * 31 + h);
            const Result same{image, w, h};
            EXPECT_EQ(Rotated(image, w, h, c, 0.0f, ROTATE_KEEP), same);
            EXPECT_EQ(Rotated(image, w, h, c, 0.0f, ROTATE_FIT), same);
            EXPECT_EQ(Rotated(image, w, h, c, 2 * pi, ROTATE_KEEP), same);
            // Quarter turns need ROTATE_FIT because the sides swap: 5 x 3 becomes 3 x 5.
            // Transposing and then flipping takes (row, column) to (w - 1 - column, row), so the
            // last pixel of the first row becomes the first pixel of the output.
            EXPECT_EQ(Rotated(image, w, h, c, pi / 2, ROTATE_FIT),
                      Apply(image, w, h, c, {TransposeImage, FlipImage}));
            EXPECT_EQ(Rotated(image, w, h, c, -pi / 2, ROTATE_FIT),
                      Apply(image, w, h, c, {TransposeImage, MirrorImage}));
            // A half turn keeps both sides, so ROTATE_KEEP cuts nothing off; the pixel at (row,
            // column) lands at (h - 1 - row, w - 1 - column).
            EXPECT_EQ(Rotated(image, w, h, c, pi, ROTATE_KEEP),
                      Apply(image, w, h, c, {MirrorImage, FlipImage}));
        }
    }
}

TEST(Geometry, FittedSizeInEveryQuadrantAndBlackCorners) {
    // c = s = 724 (or negated) at the diagonals: a 20 x 10 image fits in (30 x 724 + 512) >> 10.
    const Bytes white(20 * 10, 255);
    // These four angles give the sine and cosine every pairing of signs. The fitted size has to
    // come from their magnitudes, or it would shrink or turn negative in three of the quadrants.
    for (const float degrees : {45.0f, -45.0f, 135.0f, -135.0f}) {
        SCOPED_TRACE(degrees);
        Plain p(white, 20, 10, 1);
        ASSERT_EQ(RotateImage(p.pixels, p.width, p.height, p.components,
                              degrees * 3.14159265f / 180.0f, ROTATE_FIT),
                  IMAGE_OK);
        // (30 x 724 + 512) >> 10 = 22232 >> 10 = 21, for the width and the height alike.
        EXPECT_EQ(p.width, 21u);
        EXPECT_EQ(p.height, 21u);
        const Bytes out = p.Data();
        EXPECT_EQ(out.front(), 0);  // a corner lies outside the turned image
        EXPECT_EQ(out.back(), 0);
        // Row 10, column 10 is the exact middle of a 21 x 21 image, whose indices run from 0 to
        // 20.
        EXPECT_EQ(out[10 * 21 + 10], 255);  // the centre inside it
    }
}

TEST(Geometry, TinyImagesAtManyAngles) {
    const std::uint32_t sizes[][2] = {{1, 1}, {2, 1}, {1, 3}, {2, 2}};
    for (const auto& size : sizes) {
        // The range goes past a full turn (about 6.28) in both directions, so angles outside one
        // period are covered too.
        for (float angle = -7.0f; angle <= 7.0f; angle += 0.37f) {
            for (const int mode : {ROTATE_FIT, ROTATE_KEEP}) {
                // Every input byte is 200, so copying, blending with black or filling with 0
                // cannot give more. A larger output byte would have come from somewhere else.
                Plain p(Bytes(size[0] * size[1] * 4, 200), size[0], size[1], 4);
                ASSERT_EQ(RotateImage(p.pixels, p.width, p.height, p.components, angle, mode),
                          IMAGE_OK);
                // The fitted size must not round down to 0; a 1 x 1 image at 45 degrees gives (2 x
                // 724 + 512) >> 10 = 1.
                EXPECT_GE(p.width, 1u);
                EXPECT_GE(p.height, 1u);
                for (const std::uint8_t v : p.Data()) EXPECT_LE(v, 200);
            }
        }
    }
}

TEST(Geometry, RefusalsChangeNothing) {
    const Bytes image = {1, 2, 3, 4};
    Plain p(image, 2, 2, 1);
    // Mode 2 is neither of the two rotation modes, while the angle is an ordinary one.
    EXPECT_EQ(RotateImage(p.pixels, p.width, p.height, p.components, 1.0f, 2), IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(RotateImage(p.pixels, p.width, p.height, p.components, NAN, ROTATE_FIT),
              IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(p.Data(), image);
    // Width x height x 4 does not fit in 64 bits, and the buffer really holds 4 bytes. The
    // operations must refuse on the size alone, before they touch a pixel.
    Plain huge(image, 0xFFFFFFFFu, 0xFFFFFFFFu, 4);
    EXPECT_EQ(TransposeImage(huge.pixels, huge.width, huge.height, huge.components),
              IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(MirrorImage(huge.pixels, huge.width, huge.height, huge.components),
              IMAGE_BAD_ARGUMENT);
    // Makes the fields fit the 4-byte buffer again. The destructor frees the pointer without
    // consulting them.
    huge.width = huge.height = 1;
    huge.components = 1;
}

}  // namespace
