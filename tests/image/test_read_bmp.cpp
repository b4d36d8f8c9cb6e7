// ReadBMP on BMP files built in code: row padding and order (bottom-up and top-down), every
// information-header size, short palettes and the data offset, 1/4/8/16/24/32 bits with and
// without masks, RLE8 and RLE4 with their escapes, every prefix, and each refusal with its reason.
#include <gtest/gtest.h>

#include <string>

#include "image/failure_reason.h"
#include "tests/image/tga_pcx_bmp_fixtures.h"

namespace {

using readtest::BmpFixture;
using readtest::Bytes;
using readtest::OwnedImage;

int Decode(const BmpFixture& f, OwnedImage& image,
           const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS) {
    // The fixture is first encoded into a complete file in memory, so the reader has to find
    // palette and pixels through the headers, as it would in a file from disk.
    return readtest::DecodeWith(ReadBMPBytes, f.Encode(), image, limits);
}

// Palette of `n` 4-byte entries; entry i is blue 3i, green 2i + 1, red i + 100.
Bytes Palette(unsigned n, unsigned entryBytes = 4) {
    // Files with the 12-byte header use entries of 3 bytes, the others add a fourth byte, here 0.
    // The casts wrap the larger values: entry 86 has blue 258, stored as 2.
    Bytes p;
    for (unsigned i = 0; i < n; ++i) {
        p.insert(p.end(), {std::uint8_t(3 * i), std::uint8_t(2 * i + 1), std::uint8_t(i + 100)});
        if (entryBytes == 4) p.push_back(0);
    }
    return p;
}
// The same entry in the order the reader delivers, red first: Rgb(2) is 102, 5, 6. Green is odd
// for every index, even after wrapping, so no entry is black and black in a result can't be
// mistaken for a palette colour.
Bytes Rgb(unsigned i) { return {std::uint8_t(i + 100), std::uint8_t(2 * i + 1), std::uint8_t(3 * i)}; }
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// 3 x 2, 24 bits: 9 pixel bytes and 3 of padding per stored row, bottom row first.
BmpFixture ThreeWide() {
    BmpFixture f;
    f.width = 3;
    f.height = 2;
    // The padding is 0xEE, a value no pixel here has, so a reader that takes padding for pixels
    // gives visibly wrong bytes.
    f.data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE,
              11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE};
    return f;
}
// The second stored row comes first, and each pixel turns from blue, green, red to red, green,
// blue: the stored 11, 12, 13 becomes 13, 12, 11.
const Bytes THREE_WIDE_TOP_FIRST = {13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7};

TEST(ReadBMP, Reads24BitRowsPaddedToFourBytesInBothRowOrders) {
    OwnedImage image;
    ASSERT_EQ(Decode(ThreeWide(), image), IMAGE_OK) << ImageFailureReason();
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.components, 3);
    EXPECT_EQ(image.format, 0u);
    EXPECT_EQ(image.Plain(), THREE_WIDE_TOP_FIRST);

    BmpFixture topDown = ThreeWide();
    // A negative height marks rows stored top first. The image still reports the positive height
    // 2, and the rows now come out in their stored order.
    topDown.height = -2;
    OwnedImage top;
    ASSERT_EQ(Decode(topDown, top), IMAGE_OK);
    EXPECT_EQ(top.height, 2u);
    EXPECT_EQ(top.Plain(), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 13, 12, 11, 16, 15, 14, 19, 18, 17}));

    BmpFixture lastRowUnpadded = ThreeWide();  // some writers leave the last row unpadded
    // 21 bytes are one full row of 12 and the 9 pixel bytes of the last row.
    lastRowUnpadded.data.resize(21);
    OwnedImage unpadded;
    ASSERT_EQ(Decode(lastRowUnpadded, unpadded), IMAGE_OK);
    EXPECT_EQ(unpadded.Plain(), THREE_WIDE_TOP_FIRST);
}

// Every information-header size, with the data where the file header says (after a gap).
TEST(ReadBMP, ReadsEveryHeaderSizeByItsOwnFields) {
    for (std::uint32_t size : {12u, 40u, 52u, 56u, 108u, 124u}) {
        SCOPED_TRACE(size);
        BmpFixture f;
        f.headerBytes = size;
        f.width = 2;
        f.height = 2;
        f.bits = 8;
        f.palette = Palette(4, size == 12 ? 3 : 4);
        f.coloursUsed = size == 12 ? 0 : 4;
        // The 12-byte header has no field for the number of colours, so its palette must have all
        // 256 entries that 8 bits can address. This replaces the four entries set above.
        if (size == 12) f.palette = Palette(256, 3);
        // Six bytes lie between the palette and the pixels, so a reader that assumes the pixels
        // follow the palette directly, ignoring the offset in the file header, would read wrong
        // indices.
        f.gap = 6;
        f.data = {0, 1, 0xEE, 0xEE, 2, 3, 0xEE, 0xEE};
        OwnedImage image;
        ASSERT_EQ(Decode(f, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.Plain(), Concat({Rgb(2), Rgb(3), Rgb(0), Rgb(1)}));
    }
}

TEST(ReadBMP, ReadsPalettedDepthsAndGivesBlackBeyondTheirPalette) {
    struct Case {
        const char* what;
        std::uint16_t bits;
        std::uint32_t coloursUsed;
        Bytes row;  // one stored row of 5 pixels (padded)
        Bytes expected;
    };
    // Pixels are packed from the high bits down: 0xA8 is 10101 followed by three unused bits, and
    // 0x12, 0x3F, 0x40 hold the nibbles 1, 2, 3, 15, 4 and one unused. In the last case the
    // indices 3 and 255 lie beyond a palette of three colours and give black.
    const Case cases[] = {
        {"1 bit", 1, 0, {0xA8, 0, 0, 0}, Concat({Rgb(1), Rgb(0), Rgb(1), Rgb(0), Rgb(1)})},
        {"4 bits", 4, 0, {0x12, 0x3F, 0x40, 0}, Concat({Rgb(1), Rgb(2), Rgb(3), Rgb(15), Rgb(4)})},
        {"8 bits, 3 colours", 8, 3, {0, 1, 2, 3, 255, 0, 0, 0},
         Concat({Rgb(0), Rgb(1), Rgb(2), Bytes(3, 0), Bytes(3, 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpFixture f;
        f.width = 5;
        f.bits = c.bits;
        f.coloursUsed = c.coloursUsed;
        // A count of 0 in the header stands for the full palette, 2 entries for 1 bit and 16 for 4
        // bits.
        f.palette = Palette(c.coloursUsed != 0 ? c.coloursUsed : 1u << c.bits);
        f.data = c.row;
        OwnedImage image;
        ASSERT_EQ(Decode(f, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.components, 3);
        EXPECT_EQ(image.Plain(), c.expected);
    }
}

// 16 and 32 bits: four components; masks from the header or after it; bits widened by repeating.
TEST(ReadBMP, ReadsMaskedDepthsWithTheirAlpha) {
    struct Case {
        const char* what;
        std::uint32_t headerBytes;
        std::uint16_t bits;
        std::uint32_t compression;
        // The order is red, green, blue, alpha. An alpha mask of 0 means the pixels carry none.
        std::uint32_t masks[4];
        bool after;
        Bytes pixels;  // two pixels
        Bytes expected;
    };
    // Narrow channels repeat their top bits to fill a byte: the 5-bit value 10000 becomes
    // 10000100, which is 132, and the 6-bit value 000001 becomes 4. Without masks, the fourth byte
    // of 32-bit pixels counts as alpha as soon as one pixel has it nonzero, so in the first such
    // case the second pixel keeps its alpha of 0, while in the next case all are zero and the
    // image is opaque.
    const Case cases[] = {
        {"16 bits, 5-5-5 by default", 40, 16, 0, {0, 0, 0, 0}, false,
         {0xFF, 0x7F, 0x10, 0x40}, {255, 255, 255, 255, 132, 0, 132, 255}},
        {"16 bits, 5-6-5 masks after the header", 40, 16, 3, {0xF800, 0x07E0, 0x001F, 0}, true,
         {0xFF, 0xFF, 0x20, 0x00}, {255, 255, 255, 255, 0, 4, 0, 255}},
        {"16 bits, 4-4-4-4 in a 108-byte header", 108, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000},
         false, {0x21, 0x43, 0xFF, 0x0F}, {0x33, 0x22, 0x11, 0x44, 255, 255, 255, 0}},
        {"32 bits, fourth byte alpha", 40, 32, 0, {0, 0, 0, 0}, false,
         {1, 2, 3, 4, 5, 6, 7, 0}, {3, 2, 1, 4, 7, 6, 5, 0}},
        {"32 bits, fourth byte 0 everywhere: opaque", 40, 32, 0, {0, 0, 0, 0}, false,
         {1, 2, 3, 0, 5, 6, 7, 0}, {3, 2, 1, 255, 7, 6, 5, 255}},
        {"32 bits, masks in a 56-byte header", 56, 32, 3,
         {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, false,
         {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"32 bits, no alpha mask: opaque", 52, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
         false, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 255, 7, 6, 5, 255}},
        {"32 bits, 10-bit channels keep their top 8", 40, 32, 3,
         {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, true,
         {0xFF, 0xFF, 0xFF, 0x3F, 0x00, 0x00, 0x00, 0x20}, {255, 255, 255, 255, 128, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpFixture f;
        f.headerBytes = c.headerBytes;
        f.width = 2;
        f.bits = c.bits;
        f.compression = c.compression;
        for (int i = 0; i < 4; ++i) f.masks[i] = c.masks[i];
        // The masks sit either inside the larger headers or as extra bytes behind the 40-byte one,
        // where they push the palette and pixels further back.
        f.masksAfterHeader = c.after;
        f.data = c.pixels;
        OwnedImage image;
        ASSERT_EQ(Decode(f, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.components, 4);
        EXPECT_EQ(image.Plain(), c.expected);
    }
}

// RLE8 and RLE4: runs, literal runs with their padding, end of line, moves, end of bitmap.
// Pixels the data do not reach are black; rows are delivered top first.
TEST(ReadBMP, DecodesRunLengthDataAsTheFormatDefinesIt) {
    struct Case {
        const char* what;
        std::uint16_t bits;
        Bytes data;
        Bytes expected;  // 4 x 3 palette indices, top row first; 0xFF for black
    };
    // No case expects palette index 255, so the value is free to mark pixels that were never
    // written.
    const std::uint8_t K = 0xFF;
    // Data start at the bottom row, so the first run shows up at the end of the expected list. In
    // the move case, one pixel leaves the cursor at column 1, and moving right 2 and up 1 puts the
    // 9 in column 3 of the middle row. In the wrapping case, six 2s fill the bottom row and half
    // the middle one, then the 3s take the six pixels left and the rest of the 255 is dropped.
    // Data may also stop without an end-of-bitmap code, as they do there.
    const Case cases[] = {
        {"RLE8 rows in full", 8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 0, 4, 5, 6, 7, 8, 0, 1},
         {5, 6, 7, 8, 2, 2, 3, 3, 1, 1, 1, 1}},
        {"RLE8 ends at (0, 1) after one row", 8, {4, 1, 0, 1, 4, 2},
         {K, K, K, K, K, K, K, K, 1, 1, 1, 1}},
        {"RLE8 end of line early", 8, {1, 3, 0, 0, 2, 4, 0, 0, 4, 5},
         {5, 5, 5, 5, 4, 4, K, K, 3, K, K, K}},
        {"RLE8 move right 2 and up 1", 8, {1, 1, 0, 2, 2, 1, 1, 9, 0, 1},
         {K, K, K, K, K, K, K, 9, 1, K, K, K}},
        {"RLE8 odd literal run padded", 8, {0, 3, 4, 5, 6, 0, 1, 7, 0, 1},
         {K, K, K, K, K, K, K, K, 4, 5, 6, 7}},
        {"RLE8 run past the row wraps, past the image is cut", 8, {6, 2, 255, 3},
         {3, 3, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2}},
        {"RLE4 run alternates nibbles", 4, {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1},
         {K, K, K, K, 3, 4, 5, K, 1, 2, 1, 2}},
        {"RLE4 odd literal bytes padded", 4, {0, 5, 0x12, 0x34, 0x50, 0, 3, 0x67, 0, 1},
         {K, K, K, K, 5, 6, 7, 6, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpFixture f;
        f.width = 4;
        f.height = 3;
        f.bits = c.bits;
        // Compression 1 is RLE8 and 2 is RLE4; each goes only with its own bit depth.
        f.compression = c.bits == 8 ? 1 : 2;
        f.palette = Palette(1u << c.bits);
        f.data = c.data;
        Bytes expected;
        for (std::uint8_t index : c.expected) {
            // Unreached pixels are true black and not palette entry 0, which is 100, 1, 0 here.
            const Bytes px = index == K ? Bytes(3, 0) : Rgb(index);
            expected.insert(expected.end(), px.begin(), px.end());
        }
        OwnedImage image;
        ASSERT_EQ(Decode(f, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.Plain(), expected);
    }
}

TEST(ReadBMP, RefusesWithAReason) {
    struct Case {
        const char* what;
        Bytes file;
        int result;
        const char* reason;
    };
    // Each case starts from the valid 3 x 2 file and changes only what it names, so the refusal
    // can be put down to that change.
    auto with = [](auto change) {
        BmpFixture f = ThreeWide();
        change(f);
        return f.Encode();
    };
    Bytes cutHeader = ThreeWide().Encode();
    // After the 14 bytes of the file header, 26 are left for the information header, too few for
    // the 40 it announces.
    cutHeader.resize(40);
    // The reasons are fragments to be found within the full message. The 21 bytes named for the
    // cut pixels are the least a 3 x 2 image needs, 12 for the first row and 9 for the last
    // without its padding, so 20 is the longest length that fails.
    const Case cases[] = {
        {"2 bits", with([](BmpFixture& f) { f.bits = 2; }), IMAGE_UNSUPPORTED,
         "unsupported bit depth 2"},
        {"30000 bits", with([](BmpFixture& f) { f.bits = 30000; }), IMAGE_UNSUPPORTED,
         "unsupported bit depth 30000"},
        {"header of 20 bytes", with([](BmpFixture& f) { f.headerBytes = 20; }), IMAGE_UNSUPPORTED,
         "information header of 20 bytes"},
        {"JPEG inside", with([](BmpFixture& f) { f.compression = 4; }), IMAGE_UNSUPPORTED,
         "compression 4 with 24 bits per pixel"},
        {"RLE8 with 24 bits", with([](BmpFixture& f) { f.compression = 1; }), IMAGE_UNSUPPORTED,
         "compression 1 with 24 bits per pixel"},
        {"file cut in the header", cutHeader, IMAGE_DECODE_FAILED,
         "information header beyond the file"},
        {"tiny file", Bytes{'B', 'M', 0}, IMAGE_DECODE_FAILED, "shorter than its headers"},
        {"pixels cut short", with([](BmpFixture& f) { f.data.resize(20); }), IMAGE_DECODE_FAILED,
         "pixel data cut short: 20 of 21 bytes"},
        {"data offset beyond the file", with([](BmpFixture& f) { f.dataOffset = 5000; }),
         IMAGE_DECODE_FAILED, "pixel data offset 5000 beyond the file"},
        {"palette beyond the file",
         with([](BmpFixture& f) {
             f.bits = 8;
             f.coloursUsed = 200;
             // With no palette written and the pixels removed, nothing follows the headers that
             // could be taken for the 200 announced entries.
             f.data.clear();
         }),
         IMAGE_DECODE_FAILED, "palette of 200 colours beyond the file"},
        {"masks beyond the file",
         with([](BmpFixture& f) {
             f.bits = 32;
             f.compression = 3;
             // The 24 pixel bytes would otherwise be long enough to be read as the masks.
             f.data.clear();
         }),
         IMAGE_DECODE_FAILED, "colour masks beyond the file"},
        {"width 0", with([](BmpFixture& f) { f.width = 0; }), IMAGE_DECODE_FAILED, "image of 0 x 2"},
        {"negative width", with([](BmpFixture& f) { f.width = -3; }), IMAGE_DECODE_FAILED,
         "image of -3 x 2"},
        {"beyond the limits", with([](BmpFixture& f) { f.width = 100000; }), IMAGE_UNSUPPORTED,
         "larger than the reader takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedImage image;
        // Clearing first makes sure the text checked below comes from this case and was not left
        // by an earlier one.
        ClearImageFailureReason();
        EXPECT_EQ(readtest::DecodeWith(ReadBMPBytes, c.file, image), c.result);
        // A refused file must leave the caller without a buffer to free.
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_NE(std::string(ImageFailureReason()).find(c.reason), std::string::npos)
            << ImageFailureReason();
    }
}

TEST(ReadBMP, EveryPrefixOfAnUncompressedFileFailsCleanly) {
    BmpFixture f;
    f.width = 5;
    f.height = 3;
    f.bits = 4;
    f.palette = Palette(16);
    // Five 4-bit pixels take 3 bytes, padded to 4, so three rows make 12.
    f.data = readtest::Pattern(12, 7);
    const Bytes whole = f.Encode();
    // Prefixes run from the empty file up to four bytes short of the whole, where the last row is
    // missing entirely. With only its padding byte missing the file would decode, as the 24-bit
    // test with an unpadded last row shows.
    for (std::size_t n = 0; n + 3 < whole.size(); ++n) {  // the last row needs 3 bytes of its 4
        OwnedImage image;
        EXPECT_NE(readtest::DecodeWith(ReadBMPBytes, Bytes(whole.begin(), whole.begin() + long(n)),
                                       image),
                  IMAGE_OK)
            << n;
        EXPECT_EQ(image.pixels, nullptr);
    }
}

}  // namespace
