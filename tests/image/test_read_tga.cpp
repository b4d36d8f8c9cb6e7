// ReadTGA on TGA files built in code: the rows and channel orders of every depth, the origin bit,
// the 16-bit rule, image IDs before colour maps, colour maps of every entry size and beyond 768
// bytes, grey files, run-length packets, every prefix, and each refusal with its reason.
#include <gtest/gtest.h>

#include <string>

#include "image/failure_reason.h"
#include "tests/image/tga_pcx_bmp_fixtures.h"

namespace {

using readtest::Bytes;
using readtest::OwnedImage;
using readtest::TgaFixture;

// Builds TGA files in memory from a TgaFixture, encodes them to bytes and passes these to
// ReadTGABytes, so no test needs a file on disk. Decode serves the tests that work on a fixture;
// those that cut the bytes or keep them ready encoded call DecodeWith themselves. Accepted files
// are judged by their pixels as Plain() returns them, top row first, refused ones by the result
// code and a pixel pointer that stays null. The failure reason outlives a single call, so the
// refusal test clears it before each case.
int Decode(const TgaFixture& f, OwnedImage& image,
           const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS) {
    return readtest::DecodeWith(ReadTGABytes, f.Encode(), image, limits);
}

// Sets only these four fields; type, descriptor, ID and map keep the fixture's defaults until the
// caller changes them. Nothing checks that data fits width, height and depth, and the refusal
// cases use this to build files that are too short.
TgaFixture Raw(std::uint8_t depth, std::uint16_t w, std::uint16_t h, Bytes data) {
    TgaFixture f;
    f.depth = depth;
    f.width = w;
    f.height = h;
    f.data = std::move(data);
    return f;
}

// Hand-made files with the pixels they must give (rows from the top, red first).
TEST(ReadTGA, DeliversEveryVariantTopRowFirstRedFirst) {
    struct Case {
        const char* what;
        TgaFixture file;
        std::int32_t components;
        Bytes expected;
    };
    // 2 x 2, 24 bits: stored bottom row first, blue-green-red.
    const Bytes bgr2x2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The first six stored bytes are the bottom row, so the output starts with stored pixel (7, 8,
    // 9), turned round to 9, 8, 7.
    const Bytes flipped2x2 = {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4};
    TgaFixture topLeft = Raw(24, 2, 2, bgr2x2);
    // Bit 5 of the descriptor says that the top row is stored first. The expected pixels are the
    // same as without it, because the reader takes every file as bottom-up.
    topLeft.descriptor = 0x20;
    // Two little-endian words, 0xFFFF and 0x7C00. The second has only the five red bits set: 31 <<
    // 3 gives 248, and its clear bit 15 gives alpha 0.
    TgaFixture alpha16 = Raw(16, 2, 1, {0xFF, 0xFF, 0x00, 0x7C});
    alpha16.descriptor = 1;  // one attribute bit: bit 15 is alpha
    // Same pixels, but no attribute bit is declared, so bit 15 is not read as alpha and the second
    // pixel comes out with 255 instead of 0.
    TgaFixture noAlpha16 = Raw(16, 2, 1, {0xFF, 0xFF, 0x00, 0x7C});
    // The word 0x03E0: the five green bits alone. Bit 15 is clear and an attribute bit is declared
    // below, yet the pixel must be opaque at this depth.
    TgaFixture depth15 = Raw(15, 1, 1, {0xE0, 0x03});
    depth15.descriptor = 1;
    // Two bytes a pixel, grey then alpha: 10, 20 becomes 10, 10, 10, 20.
    TgaFixture greyAlpha = Raw(16, 2, 1, {10, 20, 30, 40});
    greyAlpha.type = 3;
    TgaFixture grey = Raw(8, 2, 2, {1, 2, 3, 4});
    grey.type = 3;

    const Case cases[] = {
        {"24-bit, bottom-up", Raw(24, 2, 2, bgr2x2), 3, flipped2x2},
        {"24-bit, origin bit top-left (ignored)", topLeft, 3, flipped2x2},
        {"32-bit", Raw(32, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}), 4, {7, 6, 5, 8, 3, 2, 1, 4}},
        {"16-bit 0xFFFF and 0x7C00 with an attribute bit", alpha16, 4,
         {248, 248, 248, 255, 248, 0, 0, 0}},
        {"16-bit without attribute bits: opaque", noAlpha16, 4,
         {248, 248, 248, 255, 248, 0, 0, 255}},
        {"15-bit: green only, opaque", depth15, 4, {0, 248, 0, 255}},
        {"grey", grey, 3, {3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2}},
        {"grey and alpha", greyAlpha, 4, {10, 10, 10, 20, 30, 30, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedImage image;
        // The assertion ends the test at the first refused file, so the checks below never look at
        // pixels that were not delivered.
        ASSERT_EQ(Decode(c.file, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.width, c.file.width);
        EXPECT_EQ(image.height, c.file.height);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.format, 0u);
        EXPECT_EQ(image.Plain(), c.expected);
    }
}

// Colour maps: read from after the image ID, indices counted from the first entry, entries of
// 2, 3 and 4 bytes, indices outside the map black, maps larger than 768 bytes.
TEST(ReadTGA, ReadsColourMapsByTheirOwnFields) {
    struct Case {
        const char* what;
        std::uint8_t entryBits;
        // The index that the first stored entry answers to. With 2, index 2 picks entry 0, and
        // indices 0 and 1 lie outside the map.
        std::uint16_t firstEntry;
        std::size_t idBytes;
        std::uint16_t mapLength;
        std::int32_t components;
    };
    const Case cases[] = {
        {"24-bit entries after a 5-byte ID", 24, 0, 5, 4, 3},
        {"32-bit entries keep alpha", 32, 0, 0, 4, 4},
        {"16-bit entries", 16, 0, 0, 4, 3},
        {"15-bit entries", 15, 0, 0, 4, 3},
        {"first entry 2", 24, 2, 0, 4, 3},
        {"256 entries of 4 bytes after a 255-byte ID", 32, 0, 255, 256, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 5 is outside a four-entry map that starts at 0, but is the last entry of one that
        // starts at 2.
        TgaFixture f = Raw(8, 4, 1, {0, 1, 2, 5});
        f.type = 1;
        f.entryBits = c.entryBits;
        f.firstEntry = c.firstEntry;
        f.mapLength = c.mapLength;
        // Non-zero filler: a reader that looked for the map straight after the header would take
        // these bytes as colours.
        f.id = Bytes(c.idBytes, 0xAA);
        // Rounds up to whole bytes, so 15-bit entries take 2 bytes just as 16-bit ones do.
        const std::size_t entryBytes = (c.entryBits + 7u) / 8u;
        for (std::uint16_t e = 0; e < c.mapLength; ++e) {
            // Counting from 1 keeps entry 0 from looking like the black of an index outside the
            // map. The wrap to 0 at entry 255 does no harm, as no pixel uses that entry.
            const std::uint8_t v = static_cast<std::uint8_t>(e + 1);
            if (entryBytes == 2) {  // red = e + 1, green = 1, blue = 2 (5-bit values)
                // Entry 0 gives 1 << 10 | 1 << 5 | 2 = 0x0422, stored as 0x22, 0x04.
                const unsigned word = (unsigned(v) & 31u) << 10 | 1u << 5 | 2u;
                f.map.push_back(static_cast<std::uint8_t>(word));
                f.map.push_back(static_cast<std::uint8_t>(word >> 8));
            } else {  // blue, green, red (, alpha)
                f.map.insert(f.map.end(), {std::uint8_t(v + 20), std::uint8_t(v + 10), v});
                if (entryBytes == 4) f.map.push_back(std::uint8_t(v + 30));
            }
        }
        Bytes expected;
        for (unsigned index : {0u, 1u, 2u, 5u}) {
            const bool inMap = index >= c.firstEntry && index - c.firstEntry < c.mapLength;
            // Repeats the value the map was filled with: index 5 with first entry 2 is entry 3, so
            // v = 4 and the colour is 4, 14, 24.
            const unsigned v = inMap ? index - c.firstEntry + 1 : 0;
            if (!inMap) {
                expected.insert(expected.end(), {0, 0, 0});
            } else if (entryBytes == 2) {
                // Five-bit values are widened by a shift of 3: green 1 gives 8, blue 2 gives 16.
                expected.insert(expected.end(), {std::uint8_t((v & 31) << 3), 8, 16});
            } else {
                expected.insert(expected.end(), {std::uint8_t(v), std::uint8_t(v + 10),
                                                 std::uint8_t(v + 20)});
            }
            // An index outside a map with alpha is opaque black, not transparent.
            if (c.components == 4) expected.push_back(inMap ? std::uint8_t(v + 30) : 255);
        }
        OwnedImage image;
        ASSERT_EQ(Decode(f, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.Plain(), expected);
    }
}

// Packets: a run and a raw packet may cross rows; a packet past the image's end is cut; data
// that end early leave the rest black.
TEST(ReadTGA, DecodesRunLengthPacketsAndCutsThemAtTheImagesEnd) {
    struct Case {
        const char* what;
        Bytes packets;
        Bytes expected;  // 3 x 2 grey, top row first
    };
    // The top bit of a packet's first byte marks a run, and the low seven bits hold the count less
    // one. In the first case 0x83 gives four 7s and 0x01 two raw pixels, so 7 7 7 is stored as the
    // bottom row and 7 8 9 as the top one.
    const Case cases[] = {
        {"run across rows, then raw", {0x83, 7, 0x01, 8, 9}, {7, 8, 9, 7, 7, 7}},
        {"raw across rows", {0x05, 1, 2, 3, 4, 5, 6}, {4, 5, 6, 1, 2, 3}},
        {"run longer than the image", {0xFF, 9}, {9, 9, 9, 9, 9, 9}},
        {"data end early", {0x81, 5}, {0, 0, 0, 5, 5, 0}},
        {"raw packet cut by the file's end", {0x05, 1, 2}, {0, 0, 0, 1, 2, 0}},
        {"no packets", {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TgaFixture f = Raw(8, 3, 2, c.packets);
        f.type = 11;
        OwnedImage image;
        ASSERT_EQ(Decode(f, image), IMAGE_OK) << ImageFailureReason();
        ASSERT_EQ(image.components, 3);
        Bytes grey;
        const Bytes plain = image.Plain();
        // Grey is delivered as three channels; taking one byte in three gives a value per pixel to
        // hold against the table.
        for (std::size_t i = 0; i < plain.size(); i += 3) grey.push_back(plain[i]);
        EXPECT_EQ(grey, c.expected);
    }
    // 24-bit pixels in a run: each copy is the whole pixel.
    TgaFixture f = Raw(24, 2, 1, {0x81, 1, 2, 3});
    f.type = 10;
    OwnedImage image;
    ASSERT_EQ(Decode(f, image), IMAGE_OK);
    EXPECT_EQ(image.Plain(), (Bytes{3, 2, 1, 3, 2, 1}));
}

TEST(ReadTGA, RefusesWithAReason) {
    struct Case {
        const char* what;
        Bytes file;
        int result;
        // Only a part of the message, looked for anywhere in the reason.
        const char* reason;
    };
    // Four bytes are enough for one 30-bit pixel, so the depth and not missing data must cause the
    // refusal.
    TgaFixture depth30 = Raw(30, 1, 1, Bytes(4, 0));
    TgaFixture type0 = Raw(24, 1, 1, Bytes(3, 0));
    type0.type = 0;
    TgaFixture type4 = type0;
    type4.type = 4;
    TgaFixture longId = Raw(24, 1, 1, {});
    longId.id = Bytes(10, 0);
    Bytes idBeyond = longId.Encode();
    // The 18-byte header and 4 of the 10 ID bytes remain.
    idBeyond.resize(22);
    TgaFixture mapped = Raw(8, 1, 1, {0});
    mapped.type = 1;
    mapped.mapLength = 200;
    mapped.entryBits = 24;
    mapped.map = Bytes(30, 0);  // 600 bytes promised
    TgaFixture noMap = Raw(8, 1, 1, {0});
    noMap.type = 1;
    TgaFixture eightBitEntries = noMap;
    eightBitEntries.mapLength = 1;
    eightBitEntries.entryBits = 8;
    eightBitEntries.map = {0};
    // The one-entry map and the two-byte index are both complete, which leaves the index size as
    // the only ground for refusal.
    TgaFixture index16 = Raw(16, 1, 1, {0, 0});
    index16.type = 1;
    index16.mapLength = 1;
    index16.entryBits = 24;
    index16.map = {0, 0, 0};
    TgaFixture grey24 = Raw(24, 1, 1, Bytes(3, 0));
    grey24.type = 3;
    const Case cases[] = {
        {"empty file", {}, IMAGE_DECODE_FAILED, "shorter than the 18-byte header"},
        {"header cut", Bytes(17, 0), IMAGE_DECODE_FAILED, "shorter than the 18-byte header"},
        {"depth 30", depth30.Encode(), IMAGE_UNSUPPORTED, "unsupported bit depth 30"},
        {"no image data (type 0)", type0.Encode(), IMAGE_UNSUPPORTED, "image type 0"},
        {"type 4", type4.Encode(), IMAGE_UNSUPPORTED, "image type 4"},
        {"image ID beyond the file", idBeyond, IMAGE_DECODE_FAILED, "image ID beyond the file"},
        {"colour map beyond the file", mapped.Encode(), IMAGE_DECODE_FAILED,
         "colour map beyond the file"},
        {"colour-mapped without a map", noMap.Encode(), IMAGE_UNSUPPORTED, "without a colour map"},
        {"8-bit map entries", eightBitEntries.Encode(), IMAGE_UNSUPPORTED,
         "colour-map entries of 8 bits"},
        {"16-bit indices", index16.Encode(), IMAGE_UNSUPPORTED, "16-bit indices"},
        {"24-bit grey", grey24.Encode(), IMAGE_UNSUPPORTED, "grey image of 24 bits"},
        {"pixels cut short", Raw(24, 2, 2, Bytes(11, 0)).Encode(), IMAGE_DECODE_FAILED,
         "pixel data cut short: 11 of 12 bytes"},
        {"width 0", Raw(24, 0, 5, {}).Encode(), IMAGE_DECODE_FAILED, "empty image (0 x 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedImage image;
        // Without this, a refusal that set no reason could pass on the text of the case before, as
        // the first two cases expect the same words.
        ClearImageFailureReason();
        EXPECT_EQ(readtest::DecodeWith(ReadTGABytes, c.file, image), c.result);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_NE(std::string(ImageFailureReason()).find(c.reason), std::string::npos)
            << ImageFailureReason();
    }
    OwnedImage image;
    // The side of 300 is over 256, while 300 x 300 x 3 = 270,000 is below 1 << 20. There are no
    // pixel data either, yet the answer must be IMAGE_UNSUPPORTED, so the limit has to be tested
    // before the data's length.
    EXPECT_EQ(Decode(Raw(24, 300, 300, {}), image, ReadLimits{256, 1 << 20}), IMAGE_UNSUPPORTED);
    EXPECT_EQ(image.pixels, nullptr);
}

// Every prefix of an uncompressed file (with an ID and a colour map) is refused cleanly; every
// prefix of a run-length file that holds the header and the map is read, the rest black.
TEST(ReadTGA, EveryPrefixFailsCleanlyOrReadsWhatItHas) {
    TgaFixture f = Raw(8, 3, 3, readtest::Pattern(9, 3));
    f.type = 1;
    f.id = {1, 2, 3};
    // With 256 entries every index byte has a colour, so only the cut can make the reader refuse.
    f.mapLength = 256;
    f.entryBits = 24;
    f.map = readtest::Pattern(768, 4);
    const Bytes whole = f.Encode();
    // Stops one byte short of the whole file: the last prefix lacks a single pixel and must still
    // be refused.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        OwnedImage image;
        EXPECT_NE(readtest::DecodeWith(ReadTGABytes, Bytes(whole.begin(), whole.begin() + long(n)),
                                       image),
                  IMAGE_OK)
            << n;
        EXPECT_EQ(image.pixels, nullptr);
    }
    f.type = 9;
    // A run of three and a raw packet of six fill the nine pixels exactly.
    f.data = {0x82, 1, 0x05, 2, 3, 4, 5, 6, 7};
    const Bytes rle = f.Encode();
    const std::size_t headers = 18 + 3 + 768;
    // Starts with no packet at all, passes through cuts inside both packets and ends with the
    // whole file.
    for (std::size_t n = headers; n <= rle.size(); ++n) {
        OwnedImage image;
        EXPECT_EQ(readtest::DecodeWith(ReadTGABytes, Bytes(rle.begin(), rle.begin() + long(n)), image),
                  IMAGE_OK)
            << n;
    }
}

}  // namespace
