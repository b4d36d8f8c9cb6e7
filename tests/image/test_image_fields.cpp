// OnImageFields, the bridge every form of loose fields goes through: the operation sees the
// caller's fields as one Image, and whatever it leaves there (also on failure) reaches the caller.
#include "image/image_fields.h"

#include <gtest/gtest.h>

#include <utility>

#include "image/image.h"

namespace {

TEST(ImageFields, TheOperationSeesTheFieldsAndTheCallerGetsBackWhatItLeft) {
    unsigned char before[4] = {}, after[4] = {};
    unsigned char* pixels = before;
    std::uint32_t width = 3, height = 5, format = IMAGE_DXT5;
    std::int32_t components = 4;
    const int result = OnImageFields(pixels, width, height, components, format, [&](Image& im) {
        EXPECT_EQ(im.pixels, before);
        EXPECT_EQ(im.width, 3u);
        EXPECT_EQ(im.height, 5u);
        EXPECT_EQ(im.components, 4);
        EXPECT_EQ(im.format, IMAGE_DXT5);
        im = Image{after, 7, 9, 2, IMAGE_HAS_MIPMAPS};
        return IMAGE_UNSUPPORTED;  // a failure after writing: the fields still come back
    });
    EXPECT_EQ(result, IMAGE_UNSUPPORTED);
    EXPECT_EQ(pixels, after);
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 9u);
    EXPECT_EQ(components, 2);
    EXPECT_EQ(format, IMAGE_HAS_MIPMAPS);

    // Four fields: the operation sees a plain image, and the fields it changes come back.
    bool ran = false;
    OnImageFields(pixels, width, height, components, [&](Image& im) {
        EXPECT_EQ(im.format, IMAGE_PLAIN);
        EXPECT_EQ(im.width, 7u);
        std::swap(im.width, im.height);
        im.components = 1;
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(width, 9u);
    EXPECT_EQ(height, 7u);
    EXPECT_EQ(components, 1);
    EXPECT_EQ(format, IMAGE_HAS_MIPMAPS);  // the caller's format word is not touched
}

}  // namespace
