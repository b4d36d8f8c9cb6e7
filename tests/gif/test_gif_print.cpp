// PrintGifFile: the whole dump of a small file, typed by hand, and sub-blocks of mixed bytes.
#include <gtest/gtest.h>

#include <string>

#include "gif/gif_records.h"
#include "tests/gif/gif_test_support.h"

namespace {

using giftest::Bytes;
using giftest::Owned;

TEST(GifPrint, DumpsEveryRecord) {
    Bytes b = giftest::Header("GIF89a", 2, 1, 2);  // colours 000000 and 0A141E
    // Byte 12 is the last of the screen descriptor: after 6 bytes of signature, the width, height,
    // packed flags and background take bytes 6 to 11.
    b[12] = 7;                                      // aspect
    // The first 0 is the fourth data byte, counted by the length 4; the second ends the
    // sub-blocks.
    b.insert(b.end(), {0x21, 0xFE, 4, 'G', 'I', 'F', 0, 0});
    giftest::Descriptor(b, 3, 4, 2, 1, 0x80 | 0x20 | 0x08);  // local table of 2, sorted, reserved 1
    b.insert(b.end(), {0xFF, 0x00, 0x80, 0x01, 0x02, 0x03});
    // Pixels 1 and 0, dumped as the row [0100]. The end code is still 3 bits wide, since the width
    // grows only after it is read.
    giftest::ImageData(b, 2, {{4, 3}, {1, 3}, {0, 3}, {5, 3}});
    b.push_back(0x3B);
    Owned file(giftest::ReadBytes(b));
    const std::string expected =
        "Gif header=GIF89a\n"
        " GifScreen:\n"
        "  width      = 2\n"
        "  height     = 1\n"
        "  has_cmap   = 1\n"
        "  color_res  = 8\n"
        "  sorted     = 0\n"
        "  cmap_depth = 1\n"
        "  bgcolour   = 00\n"
        "  aspect     = 7\n"
        "  GifPalette (length=2):\n"
        "   00 = 0x000000\n"
        "   01 = 0x0A141E\n"
        " GifBlock (intro=0x21):\n"
        " GifExtension:\n"
        "  marker = 0xFE\n"
        "  data = (length=4) [GIF 00,]\n"
        " GifBlock (intro=0x2C):\n"
        " GifPicture:\n"
        "  left       = 3\n"
        "  top        = 4\n"
        "  width      = 2\n"
        "  height     = 1\n"
        "  has_cmap   = 1\n"
        "  interlace  = 0\n"
        "  sorted     = 1\n"
        "  reserved   = 1\n"
        "  cmap_depth = 1\n"
        "  GifPalette (length=2):\n"
        "   00 = 0xFF0080\n"
        "   01 = 0x010203\n"
        "   [0100]\n"
        "End of gif.\n\n";
    EXPECT_EQ(giftest::Dump(file.file), expected);
}

// Unprintable bytes appear as two hex digits and a comma. A space goes in wherever the output
// changes between text and bytes, and it starts out as text, so {0, 'a'} gives [ 00, a] with a
// leading space.
TEST(GifPrint, SubBlocksSeparateTextFromBytes) {
    struct Case {
        Bytes content;
        const char* text;
    };
    const Case cases[] = {
        {{'G', 'I', 'F', 0}, "(length=4) [GIF 00,]\n"},
        {{0, 'a'}, "(length=2) [ 00, a]\n"},
        {{'a', ' ', 'b', 0x7F, 0xFF, 'c'}, "(length=6) [a b 7F,FF, c]\n"},
    };
    for (const Case& c : cases) {
        GifSubBlock* sub = CreateGifSubBlock(std::int32_t(c.content.size()));
        std::memcpy(sub->content, c.content.data(), c.content.size());
        char* data = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&data, &size);
        PrintGifSubBlock(out, sub);
        // A null sub-block is a valid argument and prints a bare [] line.
        PrintGifSubBlock(out, nullptr);
        // Closing settles data and size, so it must come before the comparison; the buffer is then
        // the caller's to free.
        std::fclose(out);
        EXPECT_EQ(std::string(data, size), std::string(c.text) + "[]\n");
        std::free(data);
        DestroyGifSubBlock(sub);
    }
}

}  // namespace
