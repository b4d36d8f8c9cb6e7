// Channel operations: insertion at every position and removal as its inverse, constant channels,
// reversal, and the refusals that leave the image as it was.
#include <gtest/gtest.h>

#include <vector>

#include "image/channels.h"
#include "image/image.h"
#include "tests/image/test_dxt_support.h"

namespace {

using dxttest::Bytes;
using Plain = dxttest::PlainImage;

// Insertion and removal run on the same image, so the removal is fed what the insertion really
// left in pixels and components.
TEST(Channels, InsertAtEachPositionAndRemoveAgain) {
    const Bytes rgb = {1, 2, 3, 4, 5, 6};  // two pixels
    const Bytes plane = {77, 88};
    // Row k has the plane's byte at offset k of each pixel. For k = 1 the first pixel 1, 2, 3
    // becomes 1, 77, 2, 3.
    const Bytes expected[] = {
        {77, 1, 2, 3, 88, 4, 5, 6},
        {1, 77, 2, 3, 4, 88, 5, 6},
        {1, 2, 77, 3, 4, 5, 88, 6},
        {1, 2, 3, 77, 4, 5, 6, 88},
    };
    // k = 3 equals the component count and is still a valid insertion: it appends behind the last
    // channel.
    for (int k = 0; k <= 3; ++k) {
        SCOPED_TRACE(k);
        Plain p(rgb, 2, 1, 3);
        // ASSERT stops the test here, since the checks below read the buffer by the updated
        // component count.
        ASSERT_EQ(InsertChannel(p.pixels, p.width, p.height, p.components, plane.data(), k),
                  IMAGE_OK);
        EXPECT_EQ(p.components, 4);
        EXPECT_EQ(p.Data(), expected[k]);
        ASSERT_EQ(RemoveChannel(p.pixels, p.width, p.height, p.components, k), IMAGE_OK);
        EXPECT_EQ(p.components, 3);
        EXPECT_EQ(p.Data(), rgb);
    }
    Plain grey({9, 8}, 2, 1, 1);
    ASSERT_EQ(InsertConstantChannel(grey.pixels, grey.width, grey.height, grey.components, 255, 1),
              IMAGE_OK);
    EXPECT_EQ(grey.Data(), Bytes({9, 255, 8, 255}));
}

// An even and an odd channel count: with three channels the middle one keeps its place.
TEST(Channels, ReverseChannels) {
    Plain rgba({1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, 4);
    ASSERT_EQ(ReverseChannels(rgba.pixels, rgba.width, rgba.height, rgba.components), IMAGE_OK);
    EXPECT_EQ(rgba.Data(), Bytes({4, 3, 2, 1, 8, 7, 6, 5}));
    Plain rgb({1, 2, 3}, 1, 1, 3);
    ASSERT_EQ(ReverseChannels(rgb.pixels, rgb.width, rgb.height, rgb.components), IMAGE_OK);
    EXPECT_EQ(rgb.Data(), Bytes({3, 2, 1}));
}

TEST(Channels, RefusalsChangeNothing) {
    const Bytes rgb = {1, 2, 3, 4, 5, 6};
    const Bytes plane = {7, 8};
    struct Case {
        const char* name;
        int (*op)(Plain&, const Bytes&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case.
    const Case cases[] = {
        {"remove k = components",
         [](Plain& p, const Bytes&) {
             // Channels are numbered 0 to 2 here, so 3 is out of range for a removal though an
             // insertion accepts it.
             return RemoveChannel(p.pixels, p.width, p.height, p.components, 3);
         }},
        {"remove k < 0",
         [](Plain& p, const Bytes&) {
             return RemoveChannel(p.pixels, p.width, p.height, p.components, -1);
         }},
        {"insert k > components",
         [](Plain& p, const Bytes& q) {
             return InsertChannel(p.pixels, p.width, p.height, p.components, q.data(), 4);
         }},
        {"insert without a plane",
         [](Plain& p, const Bytes&) {
             return InsertChannel(p.pixels, p.width, p.height, p.components, nullptr, 0);
         }},
        {"constant 256",
         [](Plain& p, const Bytes&) {
             // The constant is passed as an int, and 256 is the first value above what a byte
             // holds.
             return InsertConstantChannel(p.pixels, p.width, p.height, p.components, 256, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh image, so one that did change something could not disturb the
        // next.
        Plain p(rgb, 2, 1, 3);
        EXPECT_EQ(c.op(p, plane), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(p.components, 3);
        EXPECT_EQ(p.Data(), rgb);
    }
    // The last channel of an image stays.
    Plain grey({5, 6}, 2, 1, 1);
    EXPECT_EQ(RemoveChannel(grey.pixels, grey.width, grey.height, grey.components, 0),
              IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(grey.components, 1);
    // Sizes whose product overflows are refused before anything is allocated.
    Plain huge({1, 2, 3}, 0xFFFFFFFFu, 0xFFFFFFFFu, 3);
    // The pixel count alone, (2^32 - 1)^2, still fits in 64 bits; multiplying by the components is
    // what overflows.
    EXPECT_EQ(InsertConstantChannel(huge.pixels, huge.width, huge.height, huge.components, 0, 0),
              IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(RemoveChannel(huge.pixels, huge.width, huge.height, huge.components, 0),
              IMAGE_BAD_ARGUMENT);
    huge.width = huge.height = 1;  // so that Data() reads only the real bytes
}

}  // namespace
