// ReadPCX on PCX files built in code: the 256-colour palette, planes of 8 bits with padded lines,
// window minimums, 1- and 4-bit files, the run byte of 192, data that end early or run long, and
// each refusal with its reason.
#include <gtest/gtest.h>

#include <string>

#include "image/failure_reason.h"
#include "tests/image/tga_pcx_bmp_fixtures.h"

namespace {

using readtest::Bytes;
using readtest::OwnedImage;
using readtest::PcxFixture;

int Decode(const PcxFixture& f, OwnedImage& image) {
    return readtest::DecodeWith(ReadPCXBytes, f.Encode(), image);
}

// Palette entry i is (i, 255 - i, i / 2).
Bytes RampPalette() {
    Bytes p;
    for (unsigned i = 0; i < 256; ++i) p.insert(p.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)});
    return p;
}

Bytes Entry(unsigned i) { return {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)}; }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The 16-colour header palette: entry i is (16 i, 8 i, 255 - i).
Bytes HeaderPalette() {
    Bytes p;
    for (unsigned i = 0; i < 16; ++i) p.insert(p.end(), {std::uint8_t(16 * i), std::uint8_t(8 * i), std::uint8_t(255 - i)});
    return p;
}
Bytes HeaderEntry(unsigned i) { return {std::uint8_t(16 * i), std::uint8_t(8 * i), std::uint8_t(255 - i)}; }

TEST(ReadPCX, DeliversEveryVariantAsStoredTopRowFirst) {
    struct Case {
        const char* what;
        PcxFixture file;
        std::uint32_t width, height;
        std::int32_t components;
        Bytes expected;
    };
    PcxFixture palette8;  // 3 x 2: a run of 3 (across the row end), a run byte of 192, literals
    palette8.xMax = 2;
    palette8.yMax = 1;
    palette8.lineBytes = 3;
    palette8.data = {0xC3, 7, 0xC0, 99, 1, 2, 0xC1, 200};
    palette8.palette = RampPalette();

    PcxFixture planes3;  // 3 x 1 in lines of 4 bytes (one byte of padding per plane)
    planes3.planes = 3;
    planes3.xMax = 2;
    planes3.lineBytes = 4;
    planes3.data = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};

    PcxFixture rgba = planes3;
    rgba.planes = 4;
    rgba.data.insert(rgba.data.end(), {10, 11, 12, 0});

    PcxFixture window = palette8;  // the same pixels in a window from (10, 20) to (12, 21)
    window.xMin = 10;
    window.xMax = 12;
    window.yMin = 20;
    window.yMax = 21;

    PcxFixture mono;
    mono.bits = 1;
    mono.xMax = 9;
    mono.lineBytes = 2;
    mono.data = {0xA5, 0x80};

    PcxFixture planar16;  // 4 planes of 1 bit, 2 pixels: indices 0b0101 = 5 and 0b1010 = 10
    planar16.bits = 1;
    planar16.planes = 4;
    planar16.xMax = 1;
    planar16.lineBytes = 1;
    planar16.headerPalette = HeaderPalette();
    planar16.data = {0x80, 0x40, 0x80, 0x40};

    PcxFixture packed4;
    packed4.bits = 4;
    packed4.xMax = 2;
    packed4.lineBytes = 2;
    packed4.headerPalette = HeaderPalette();
    packed4.data = {0x3C, 0x70};

    const Case cases[] = {
        {"8 bits, 256 colours", palette8, 3, 2, 3,
         Concat({Entry(7), Entry(7), Entry(7), Entry(1), Entry(2), Entry(200)})},
        {"3 planes, padded lines", planes3, 3, 1, 3, {1, 4, 7, 2, 5, 8, 3, 6, 9}},
        {"4 planes: RGBA", rgba, 3, 1, 4, {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}},
        {"window not at 0", window, 3, 2, 3,
         Concat({Entry(7), Entry(7), Entry(7), Entry(1), Entry(2), Entry(200)})},
        {"1 bit", mono, 10, 1, 3,
         Concat({Bytes(3, 255), Bytes(3, 0), Bytes(3, 255), Bytes(3, 0), Bytes(3, 0), Bytes(3, 255),
                 Bytes(3, 0), Bytes(3, 255), Bytes(3, 255), Bytes(3, 0)})},
        {"4 planes of 1 bit", planar16, 2, 1, 3, Concat({HeaderEntry(5), HeaderEntry(10)})},
        {"4 bits", packed4, 3, 1, 3, Concat({HeaderEntry(3), HeaderEntry(12), HeaderEntry(7)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedImage image;
        ASSERT_EQ(Decode(c.file, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.format, 0u);
        EXPECT_EQ(image.Plain(), c.expected);
    }
}

// A run past the image's end is cut; data that end early leave the rest black.
TEST(ReadPCX, CutsRunsAtTheImagesEndAndLeavesMissingPixelsBlack) {
    PcxFixture f;
    f.planes = 3;
    f.xMax = 1;
    f.lineBytes = 2;
    f.data = {0xFF, 9};  // 63 bytes of 9 for an image of 6
    OwnedImage image;
    ASSERT_EQ(Decode(f, image), IMAGE_OK);
    EXPECT_EQ(image.Plain(), Bytes(6, 9));
    f.data = {0xC3, 4};  // red line and the first green byte
    OwnedImage early;
    ASSERT_EQ(Decode(f, early), IMAGE_OK);
    EXPECT_EQ(early.Plain(), (Bytes{4, 4, 0, 4, 0, 0}));
}

TEST(ReadPCX, RefusesWithAReason) {
    struct Case {
        const char* what;
        Bytes file;
        int result;
        const char* reason;
    };
    PcxFixture twoBits;
    twoBits.bits = 2;
    PcxFixture planes2;
    planes2.planes = 2;
    PcxFixture shortLines;
    shortLines.planes = 3;
    shortLines.xMax = 4;
    shortLines.lineBytes = 4;
    PcxFixture noPalette;
    noPalette.data = Bytes(100, 1);
    PcxFixture backwards;
    backwards.xMin = 5;
    backwards.xMax = 4;
    PcxFixture huge;
    huge.planes = 3;
    huge.xMax = 60000;
    huge.yMax = 65535;
    huge.lineBytes = 65535;
    const Case cases[] = {
        {"header cut", Bytes(127, 0), IMAGE_DECODE_FAILED, "shorter than the 128-byte header"},
        {"2 bits per pixel", twoBits.Encode(), IMAGE_UNSUPPORTED,
         "unsupported planes x bits per pixel: 1 x 2"},
        {"2 planes of 8 bits", planes2.Encode(), IMAGE_UNSUPPORTED,
         "unsupported planes x bits per pixel: 2 x 8"},
        {"lines shorter than the width", shortLines.Encode(), IMAGE_DECODE_FAILED,
         "4 bytes per line, fewer than 5 pixels need"},
        {"256-colour palette beyond the file", noPalette.Encode(), IMAGE_DECODE_FAILED,
         "palette beyond the file"},
        {"window maximum below its minimum", backwards.Encode(), IMAGE_DECODE_FAILED,
         "maximum below its minimum"},
        {"beyond the limits", huge.Encode(), IMAGE_UNSUPPORTED, "more than the reader takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedImage image;
        ClearImageFailureReason();
        EXPECT_EQ(readtest::DecodeWith(ReadPCXBytes, c.file, image), c.result);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_NE(std::string(ImageFailureReason()).find(c.reason), std::string::npos)
            << ImageFailureReason();
    }
}

}  // namespace
