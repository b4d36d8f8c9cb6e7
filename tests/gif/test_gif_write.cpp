// WriteGifFile and its LZW encoder: the image data of a small picture bit for bit (typed by hand),
// long data against the test's own LZW coder (clear code when the table is full) in 255-byte
// sub-blocks, the code size of pictures on the global table, and files that giflib and
// ImageMagick read back to the same pixels while our reader gives the same records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gif/app_alloc.h"
#include "gif/gif_records.h"
#include "tests/gif/gif_test_support.h"
#include "tests/image/test_read_support.h"

namespace {

using giftest::Bytes;
using giftest::Giflib;
using giftest::Owned;

// A record of one picture (no local table) on a screen with a global table of `colours`.
GifFile* OnePicture(int width, int height, int colours, const Bytes& pixels, bool interlace) {
    GifFile* file = CreateGifFile();
    std::memcpy(file->header, "GIF89a", 7);
    GifScreen* s = file->logical_screen;
    s->width = width;
    s->height = height;
    s->has_cmap = 1;
    s->color_res = 8;
    s->cmap_depth = 1;
    while ((1 << s->cmap_depth) < colours) ++s->cmap_depth;
    s->palette->length = 1 << s->cmap_depth;
    s->palette->entries = static_cast<GifColour*>(
        app_alloc(static_cast<std::int32_t>(sizeof(GifColour)) * s->palette->length));
    for (int i = 0; i < s->palette->length; ++i) {
        s->palette->entries[i] = GifRGB(unsigned(i * 7), unsigned(255 - i), unsigned(i * 3));
    }
    GifBlock* block = CreateGifBlock();
    block->intro = 0x2C;
    GifPicture* p = block->picture = CreateGifPicture();
    p->width = width;
    p->height = height;
    p->interlace = interlace ? 1 : 0;
    p->rows = static_cast<std::uint8_t**>(
        app_alloc_zeroed(static_cast<std::int32_t>(sizeof(std::uint8_t*)) * height));
    for (int y = 0; y < height; ++y) {
        p->rows[y] = static_cast<std::uint8_t*>(app_alloc(width));
        std::memcpy(p->rows[y], pixels.data() + std::size_t(y) * std::size_t(width),
                    std::size_t(width));
    }
    file->block_list = static_cast<GifBlock**>(app_alloc(sizeof(GifBlock*)));
    file->block_list[0] = block;
    file->num_blocks = 1;
    return file;
}

Bytes Noise(std::size_t n, int colours, std::uint32_t seed) {
    Bytes pixels(n);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = (state >> 29) < 5 && i > 0 ? pixels[i - 1]
                                               : static_cast<std::uint8_t>((state >> 16) % unsigned(colours));
    }
    return pixels;
}

// The image data of the written file: from the code-size byte to the terminator.
Bytes ImageDataOf(const Bytes& file, int colours) {
    const std::size_t start = 13 + 3 * std::size_t(colours) + 10;
    return Bytes(file.begin() + long(start), file.end() - 1);
}

TEST(GifWrite, SmallPictureIsCodedBitForBit) {
    Owned file(OnePicture(2, 2, 4, {0, 1, 2, 3}, false));
    const Bytes bytes = giftest::WriteBytes(file.file);
    // Code size 2; clear (4), 0, 1, 2 at 3 bits, 3 and the end code (5) at 4 bits, zero padding.
    Bytes expected;
    giftest::ImageData(expected, 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
    EXPECT_EQ(expected, (Bytes{2, 3, 0x44, 0x34, 0x05, 0}));
    EXPECT_EQ(ImageDataOf(bytes, 4), expected);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 13),
              (Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0xF1, 0, 0}));
    EXPECT_EQ(bytes.back(), 0x3B);
}

TEST(GifWrite, LongDataClearsWhenTheTableIsFullInSubBlocksOf255) {
    const Bytes pixels = Noise(300 * 200, 256, 11);
    Owned file(OnePicture(300, 200, 256, pixels, false));
    const Bytes data = ImageDataOf(giftest::WriteBytes(file.file), 256);
    Bytes expected;
    giftest::ImageData(expected, 8, giftest::Lzw(8, pixels, true));
    ASSERT_GT(expected.size(), 255u * 40);  // several table fills
    EXPECT_TRUE(data == expected) << "the codes differ from a plain LZW coder's";
    // The sub-blocks: 255 bytes each but the last, then the terminator.
    std::size_t at = 1, blocks = 0;
    while (at < data.size() && data[at] != 0) {
        const std::size_t n = data[at];
        if (at + 1 + n + 1 < data.size()) {
            EXPECT_EQ(n, 255u) << "block " << blocks;
        }
        at += 1 + n;
        ++blocks;
    }
    EXPECT_EQ(at, data.size() - 1);
    EXPECT_GT(blocks, 40u);
}

TEST(GifWrite, PicturesOnTheGlobalTableGetItsCodeSize) {
    // Indices up to 255 without a local table: a code size of 2 could not hold them.
    const Bytes pixels = Noise(64 * 16, 256, 5);
    Owned file(OnePicture(64, 16, 256, pixels, false));
    const Bytes bytes = giftest::WriteBytes(file.file);
    EXPECT_EQ(ImageDataOf(bytes, 256)[0], 8);
    const Giflib peer(bytes);
    ASSERT_TRUE(peer.Ok());
    EXPECT_EQ(peer.FirstIndices(), pixels);
}

// ImageMagick's reading of a single-picture file as RGB; empty when it fails.
Bytes MagickRgb(const std::string& gif, const std::string& raw) {
    const std::string command = "convert '" + gif + "[0]' -depth 8 rgb:'" + raw + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return readtest::ReadFileBytes(raw);
}

TEST(GifWrite, PeersReadOurFilesToTheSamePixels) {
    struct Case {
        int width, height, colours;
        bool interlace;
    };
    const Case cases[] = {{17, 9, 2, false}, {40, 30, 16, true}, {257, 131, 256, false},
                          {64, 64, 128, true}};
    readtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " colours " +
                     std::to_string(c.colours));
        const Bytes pixels = Noise(std::size_t(c.width) * std::size_t(c.height), c.colours, 9);
        Owned file(OnePicture(c.width, c.height, c.colours, pixels, c.interlace));
        const std::string path = dir.File("ours.gif");
        SaveGifFile(path.c_str(), file.file);
        const Bytes bytes = readtest::ReadFileBytes(path);

        const Giflib peer(bytes);
        ASSERT_TRUE(peer.Ok());
        EXPECT_EQ(peer.FirstIndices(), pixels);

        const Bytes rgb = MagickRgb(path, dir.File("magick.rgb"));
        ASSERT_EQ(rgb.size(), pixels.size() * 3) << "ImageMagick did not read the file";
        const GifPalette* palette = file->logical_screen->palette;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const GifColour colour = palette->entries[pixels[i]];
            ASSERT_EQ(rgb[i * 3], GifRed(colour)) << i;
            ASSERT_EQ(rgb[i * 3 + 1], GifGreen(colour)) << i;
            ASSERT_EQ(rgb[i * 3 + 2], GifBlue(colour)) << i;
        }

        Owned again(giftest::ReadBytes(bytes));
        EXPECT_EQ(giftest::Dump(again.file), giftest::Dump(file.file));
    }
}

TEST(GifWrite, SaveGifFileOfNullLeavesAnEmptyFile) {
    readtest::TempDir dir;
    const std::string path = dir.File("empty.gif");
    SaveGifFile(path.c_str(), nullptr);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), EOF);
    std::fclose(f);
    SaveGifFile((dir.File("no-such-folder") + "/x.gif").c_str(), nullptr);  // nothing happens
}

}  // namespace
