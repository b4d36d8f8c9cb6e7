// ReadGIFImage, the image library's GIF reader: the first picture drawn on the logical screen
// (placement, clipping, its own or the global table, out-of-table indices), transparency from a
// graphic control extension, the refusals, and that every record is released in every case.
#include <gtest/gtest.h>

#include <string>

#include "gif/app_alloc.h"
#include "image/load_image.h"
#include "image/readers.h"
#include "tests/gif/gif_test_support.h"
#include "tests/image/test_read_support.h"

namespace {

using giftest::Bytes;
using readtest::OwnedImage;

// The 2 x 2 picture 0 1 / 2 3 (codes typed by hand) at (left, top).
void Picture(Bytes& b, int left, int top, int packed = 0, const Bytes& table = {}) {
    giftest::Descriptor(b, left, top, 2, 2, packed);
    // The local table sits between descriptor and image data, so a caller passing one must also
    // set the table bit and size in packed.
    b.insert(b.end(), table.begin(), table.end());
    // With a minimum code size of 2, code 4 clears and 5 ends. Once 2 has been read the running
    // count passes 8, so 3 and the end code are written 4 bits wide.
    giftest::ImageData(b, 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
}

// Colour i of giftest::Header's table, opaque.
Bytes Rgba(int i) { return {std::uint8_t(i * 10), std::uint8_t(i * 20), std::uint8_t(i * 30), 255}; }
// Expected where nothing is drawn or the index is transparent; the colour bytes are compared along
// with the alpha.
const Bytes CLEAR = {0, 0, 0, 0};

Bytes Join(const std::vector<Bytes>& pixels) {
    Bytes out;
    for (const Bytes& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each case pairs a file with its exact pixels. Three components are expected when every screen
// pixel gets an opaque colour; a transparent index or an uncovered part of the screen makes it
// four.
TEST(GifImage, DrawsTheFirstPictureOnTheScreen) {
    struct Case {
        const char* what;
        Bytes file;
        std::uint32_t width, height;
        int components;
        Bytes pixels;
    };
    std::vector<Case> cases;
    {
        Bytes b = giftest::Header("GIF87a", 2, 2, 4);
        Picture(b, 0, 0);
        cases.push_back({"covering the screen", b, 2, 2, 3,
                         {0, 0, 0, 10, 20, 30, 20, 40, 60, 30, 60, 90}});
    }
    {
        Bytes b = giftest::Header("GIF89a", 2, 2, 4);
        // Flag bit 0x01 turns transparency on and the 2 near the end is the transparent index, so
        // the lower left pixel alone comes out clear.
        b.insert(b.end(), {0x21, 0xF9, 4, 0x01, 0, 0, 2, 0});
        Picture(b, 0, 0);
        Picture(b, 0, 0);  // later pictures are not drawn
        cases.push_back({"a transparent index", b, 2, 2, 4,
                         Join({Rgba(0), Rgba(1), CLEAR, Rgba(3)})});
    }
    {
        Bytes b = giftest::Header("GIF89a", 2, 2, 4);
        // The index field still holds 2 but the flag bit is 0, so pixel 2 must keep its colour 20
        // 40 60 and no alpha is added.
        b.insert(b.end(), {0x21, 0xF9, 4, 0x00, 0, 0, 2, 0});
        Picture(b, 0, 0);
        cases.push_back({"a graphic control extension without transparency", b, 2, 2, 3,
                         {0, 0, 0, 10, 20, 30, 20, 40, 60, 30, 60, 90}});
    }
    {
        Bytes b = giftest::Header("GIF89a", 4, 3, 0);
        // 0x81 is the local table bit plus size field 1, which means 2^(1+1) = 4 entries, hence 12
        // table bytes.
        Picture(b, 1, 1, 0x81, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        const Bytes c0 = {1, 2, 3, 255}, c1 = {4, 5, 6, 255}, c2 = {7, 8, 9, 255},
                    c3 = {10, 11, 12, 255};
        cases.push_back({"a local table, placed inside a larger screen", b, 4, 3, 4,
                         Join({CLEAR, CLEAR, CLEAR, CLEAR, CLEAR, c0, c1, CLEAR, CLEAR, c2, c3,
                               CLEAR})});
    }
    {
        Bytes b = giftest::Header("GIF89a", 3, 3, 4);
        Picture(b, 2, 2);
        cases.push_back({"reaching past the screen", b, 3, 3, 4,
                         Join({CLEAR, CLEAR, CLEAR, CLEAR, CLEAR, CLEAR, CLEAR, CLEAR, Rgba(0)})});
    }
    {
        Bytes b = giftest::Header("GIF89a", 2, 2, 2);  // indices 2 and 3 are past the table
        Picture(b, 0, 0);
        // Indices past the table come out as opaque black, not as clear pixels, so the result
        // stays at three components.
        cases.push_back({"indices past the table", b, 2, 2, 3,
                         {0, 0, 0, 10, 20, 30, 0, 0, 0, 0, 0, 0}});
    }
    readtest::TempDir dir;
    app_mem_set_checked(1);
    // Read after checking is switched on, so that both counts are taken in the same mode.
    const std::int32_t before = app_mem_bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("picture.GIF");
        ASSERT_TRUE(readtest::WriteFile(path, c.file));
        OwnedImage image;
        ASSERT_EQ(LoadImageFile(path.c_str(), image.pixels, image.width, image.height,
                                image.components, image.format),
                  IMAGE_OK);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.format, 0u);
        EXPECT_EQ(image.Plain(), c.pixels);
    }
    EXPECT_EQ(app_mem_bytes(), before);  // the records were all released
    app_mem_set_checked(0);
}

// Calls the reader directly, so the codes are its own: a failed open is told apart from content it
// cannot draw.
TEST(GifImage, RefusesWhatItCannotDraw) {
    struct Case {
        const char* what;
        Bytes file;  // empty: no file at all
        int result;
    };
    Bytes extensionOnly = giftest::Header("GIF89a", 2, 2, 4);
    extensionOnly.insert(extensionOnly.end(), {0x21, 0xFE, 1, 'x', 0, 0x3B});
    Bytes noScreen = giftest::Header("GIF89a", 0, 0, 4);
    Picture(noScreen, 0, 0);
    Bytes emptyPicture = giftest::Header("GIF89a", 2, 2, 4);
    // Height 0 with a stream of just clear and end: there is no pixel to draw.
    giftest::Descriptor(emptyPicture, 0, 0, 2, 0);
    giftest::ImageData(emptyPicture, 2, {{4, 3}, {5, 3}});
    // Only 20000 x 2 = 40,000 pixels, so it is the width that breaks the limit, not the area.
    Bytes huge = giftest::Header("GIF89a", 20000, 2, 4);
    Picture(huge, 0, 0);
    const Case cases[] = {
        {"a file that cannot be opened", {}, IMAGE_CANNOT_OPEN},
        {"another signature", {'P', 'N', 'G', 'x', 'y', 'z', 0, 0, 0}, IMAGE_UNSUPPORTED},
        {"a file of one byte", {0}, IMAGE_UNSUPPORTED},
        {"no picture", extensionOnly, IMAGE_UNSUPPORTED},
        {"an empty screen", noScreen, IMAGE_UNSUPPORTED},
        {"an empty first picture", emptyPicture, IMAGE_UNSUPPORTED},
        {"a screen beyond the limits", huge, IMAGE_UNSUPPORTED},
    };
    readtest::TempDir dir;
    app_mem_set_checked(1);
    const std::int32_t before = app_mem_bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty case writes nothing and uses a name no other case writes, so the open really
        // fails.
        const std::string path = dir.File(c.file.empty() ? "missing.gif" : "bad.gif");
        if (!c.file.empty()) {
            ASSERT_TRUE(readtest::WriteFile(path, c.file));
        }
        OwnedImage image;
        EXPECT_EQ(ReadGIFImage(path.c_str(), image.pixels, image.width, image.height,
                               image.components, image.format),
                  c.result);
        // A refusal must leave the caller no pixels to release.
        EXPECT_EQ(image.pixels, nullptr);
    }
    EXPECT_EQ(app_mem_bytes(), before);
    app_mem_set_checked(0);
}

}  // namespace
