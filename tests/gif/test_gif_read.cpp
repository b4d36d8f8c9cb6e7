// ReadGifFile and its LZW decoder on files built byte by byte: the records of a small file and of
// a graphic-control file, interlaced row order, end and clear codes, a full table kept in use (a
// deferred clear), truncation at every length, empty pictures and absurd code sizes. Where giflib
// reads a stream, its pixels are the oracle.
#include <gtest/gtest.h>

#include <string>

#include "gif/app_alloc.h"
#include "gif/gif_records.h"
#include "tests/gif/gif_test_support.h"

namespace {

using giftest::Bytes;
using giftest::Giflib;
using giftest::Owned;

// The 2 x 2 picture 0 1 / 2 3 of a GIF87a file with 4 colours: the codes typed by hand.
Bytes TwoByTwo() {
    Bytes b = giftest::Header("GIF87a", 2, 2, 4);
    giftest::Descriptor(b, 0, 0, 2, 2);
    giftest::ImageData(b, 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
    b.push_back(0x3B);
    return b;
}

// Noise of `colours` colours with runs, so that LZW finds strings and fills its table.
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

TEST(GifRead, SmallFileGivesItsRecords) {
    const Bytes bytes = TwoByTwo();
    Owned file(giftest::ReadBytes(bytes));
    EXPECT_STREQ(file->header, "GIF87a");
    const GifScreen* s = file->logical_screen;
    EXPECT_EQ(s->width, 2);
    EXPECT_EQ(s->height, 2);
    EXPECT_EQ(s->has_cmap, 1);
    EXPECT_EQ(s->color_res, 8);
    EXPECT_EQ(s->cmap_depth, 2);
    ASSERT_EQ(s->palette->length, 4);
    EXPECT_EQ(s->palette->entries[3], GifRGB(30, 60, 90));
    // In memory: an unused first byte, then red, green, blue.
    const auto* bytesOf = reinterpret_cast<const std::uint8_t*>(&s->palette->entries[3]);
    EXPECT_EQ(Bytes(bytesOf, bytesOf + 4), (Bytes{0, 30, 60, 90}));
    ASSERT_EQ(file->num_blocks, 1);
    const GifBlock* block = file->block_list[0];
    EXPECT_EQ(block->intro, 0x2C);
    EXPECT_EQ(block->extension, nullptr);
    ASSERT_NE(block->picture, nullptr);
    EXPECT_EQ(block->picture->palette->length, 0);
    EXPECT_EQ(giftest::Indices(block->picture), (Bytes{0, 1, 2, 3}));
    const Giflib peer(bytes);
    ASSERT_TRUE(peer.Ok());
    EXPECT_EQ(peer.FirstIndices(), (Bytes{0, 1, 2, 3}));
}

TEST(GifRead, GraphicControlExtensionIsABlockOfItsOwn) {
    Bytes b = giftest::Header("GIF89a", 2, 2, 4);
    const Bytes gce = {0x21, 0xF9, 4, 0x01, 0x0A, 0x00, 0x02, 0};
    b.insert(b.end(), gce.begin(), gce.end());
    giftest::Descriptor(b, 0, 0, 2, 2);
    giftest::ImageData(b, 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
    b.push_back(0x3B);
    Owned file(giftest::ReadBytes(b));
    ASSERT_EQ(file->num_blocks, 2);
    const GifExtension* ext = file->block_list[0]->extension;
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(file->block_list[0]->intro, 0x21);
    EXPECT_EQ(ext->marker, 0xF9);
    ASSERT_EQ(ext->num_sub_blocks, 1);
    EXPECT_EQ(ext->data[0]->size, 4);
    EXPECT_EQ(Bytes(ext->data[0]->content, ext->data[0]->content + 4), (Bytes{1, 0x0A, 0, 2}));
    ASSERT_NE(file->block_list[1]->picture, nullptr);
    EXPECT_EQ(giftest::Indices(file->block_list[1]->picture), (Bytes{0, 1, 2, 3}));

    // Stopping at the first picture keeps the extension before it.
    Owned first(giftest::ReadBytes(b, true));
    EXPECT_EQ(giftest::Dump(first.file), giftest::Dump(file.file));
}

TEST(GifRead, InterlacedRowsComeInPassOrderAndAreStoredInDisplayOrder) {
    // Rows arrive as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9; each holds its display row number.
    const int order[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    Bytes pixels;
    for (int row : order) pixels.insert(pixels.end(), 3, static_cast<std::uint8_t>(row));
    Bytes b = giftest::Header("GIF89a", 3, 10, 16);
    giftest::Descriptor(b, 0, 0, 3, 10, 0x40);
    giftest::ImageData(b, 4, giftest::Lzw(4, pixels, true));
    b.push_back(0x3B);
    Owned file(giftest::ReadBytes(b));
    ASSERT_EQ(file->num_blocks, 1);
    const GifPicture* p = file->block_list[0]->picture;
    EXPECT_EQ(p->interlace, 1);
    Bytes expected;
    for (int y = 0; y < 10; ++y) expected.insert(expected.end(), 3, static_cast<std::uint8_t>(y));
    EXPECT_EQ(giftest::Indices(p), expected);
    const Giflib peer(b);
    ASSERT_TRUE(peer.Ok());
    EXPECT_EQ(peer.FirstIndices(), expected);
}

TEST(GifRead, EndCodesAndClearCodes) {
    struct Case {
        const char* what;
        int width;
        std::vector<std::pair<int, int>> codes;  // minimum code size 2: clear 4, end 5
        Bytes row;
    };
    const Case cases[] = {
        {"an end code with one pixel left completes the row", 3,
         {{4, 3}, {1, 3}, {2, 3}, {5, 3}}, {1, 2, 0}},
        {"an end code with two pixels left abandons the row", 4,
         {{4, 3}, {1, 3}, {5, 3}}, {1, 0, 0, 0}},
        {"no clear code at the start: the table starts empty all the same", 3,
         {{1, 3}, {2, 3}, {6, 3}, {5, 4}}, {1, 2, 1}},
        // 0, 1, 6 = "0 1", 7 = "1 0" at 4 bits; then a clear: 6 becomes "1 0" and codes are 3
        // bits wide again.
        {"clear codes at the start and in the middle restart the table and the width", 10,
         {{4, 3}, {0, 3}, {1, 3}, {6, 3}, {7, 4}, {4, 4}, {1, 3}, {0, 3}, {6, 3}, {5, 4}},
         {0, 1, 0, 1, 1, 0, 1, 0, 1, 0}},
        {"a code not yet defined abandons the row", 4,
         {{4, 3}, {1, 3}, {7, 3}, {2, 3}, {5, 4}}, {1, 0, 0, 0}},
        {"the code being defined repeats the last string and its first pixel", 5,
         {{4, 3}, {2, 3}, {6, 3}, {7, 3}, {5, 4}}, {2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = giftest::Header("GIF89a", c.width, 1, 4);
        giftest::Descriptor(b, 0, 0, c.width, 1);
        giftest::ImageData(b, 2, c.codes);
        b.push_back(0x3B);
        Owned file(giftest::ReadBytes(b));
        ASSERT_EQ(file->num_blocks, 1);
        EXPECT_EQ(giftest::Indices(file->block_list[0]->picture), c.row);
    }
}

TEST(GifRead, FullTableWithoutClearCodeDecodesCompletely) {
    // 200 x 200 of 256 colours: the table fills after a few thousand pixels.
    const Bytes pixels = Noise(200 * 200, 256, 7);
    for (bool clearWhenFull : {false, true}) {
        SCOPED_TRACE(clearWhenFull ? "clear when full" : "deferred clear");
        Bytes b = giftest::Header("GIF89a", 200, 200, 256);
        giftest::Descriptor(b, 0, 0, 200, 200);
        giftest::ImageData(b, 8, giftest::Lzw(8, pixels, clearWhenFull));
        b.push_back(0x3B);
        const Giflib peer(b);
        ASSERT_TRUE(peer.Ok());
        ASSERT_EQ(peer.FirstIndices(), pixels);  // the stream is sound
        Owned file(giftest::ReadBytes(b));
        ASSERT_EQ(file->num_blocks, 1);
        EXPECT_TRUE(giftest::Indices(file->block_list[0]->picture) == pixels);
    }
}

// A file of three blocks (an interlaced picture of noise, a comment, a second picture).
Bytes ThreeBlocks() {
    Bytes b = giftest::Header("GIF89a", 40, 30, 16);
    giftest::Descriptor(b, 0, 0, 40, 30, 0x40);
    giftest::ImageData(b, 4, giftest::Lzw(4, Noise(40 * 30, 16, 3), true));
    const Bytes comment = {0x21, 0xFE, 3, 'a', 'b', 'c', 0};
    b.insert(b.end(), comment.begin(), comment.end());
    giftest::Descriptor(b, 5, 5, 2, 2);
    giftest::ImageData(b, 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
    b.push_back(0x3B);
    return b;
}

TEST(GifRead, TruncatedFilesGiveZerosAndNoFurtherBlocks) {
    const Bytes whole = ThreeBlocks();
    Owned full(giftest::ReadBytes(whole));
    ASSERT_EQ(full->num_blocks, 3);
    const Bytes pixels = giftest::Indices(full->block_list[0]->picture);

    // Cut in the middle of the first picture's image data.
    const std::size_t dataStart = 13 + 48 + 10;
    const Bytes cut(whole.begin(), whole.begin() + long(dataStart + 60));
    Owned part(giftest::ReadBytes(cut));
    ASSERT_EQ(part->num_blocks, 1);
    const Bytes got = giftest::Indices(part->block_list[0]->picture);
    ASSERT_EQ(got.size(), pixels.size());
    // Rows decoded whole before the cut are as in the full file; everything else is 0 (rows
    // are interlaced, so compare row by row).
    int whole_rows = 0, zero_rows = 0;
    for (int y = 0; y < 30; ++y) {
        const Bytes a(got.begin() + y * 40, got.begin() + y * 40 + 40);
        const Bytes e(pixels.begin() + y * 40, pixels.begin() + y * 40 + 40);
        if (a == e) ++whole_rows;
        if (a == Bytes(40, 0)) ++zero_rows;
    }
    EXPECT_GT(whole_rows, 0);
    EXPECT_GT(zero_rows, 0);

    // Every prefix reads without error (the sanitizers watch) and never gives more blocks.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        Owned prefix(giftest::ReadBytes(Bytes(whole.begin(), whole.begin() + long(n))));
        ASSERT_LE(prefix->num_blocks, 3) << n;
        if (n < 6) {
            EXPECT_EQ(prefix->num_blocks, 0);
        }
    }
}

TEST(GifRead, BytesAfterTheTrailerAreNotRead) {
    Bytes b = TwoByTwo();
    const std::size_t end = b.size();
    b.insert(b.end(), {0x2C, 1, 2, 3});
    std::FILE* in = fmemopen(b.data(), b.size(), "rb");
    GifFile* file = CreateGifFile();
    ReadGifFile(in, file);
    EXPECT_EQ(std::ftell(in), long(end));
    EXPECT_EQ(file->num_blocks, 1);
    std::fclose(in);
    DestroyGifFile(file);
}

TEST(GifRead, EmptyPicturesAndAbsurdCodeSizesLeaveTheBlocksAfterThem) {
    struct Case {
        const char* what;
        int width, height, minCodeSize;
        bool rows;
    };
    const Case cases[] = {
        {"height 0", 3, 0, 2, false},
        {"width 0", 0, 3, 2, true},
        {"minimum code size 12", 3, 2, 12, true},
        {"minimum code size 31", 3, 2, 31, true},
        {"minimum code size 255", 3, 2, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = giftest::Header("GIF89a", 4, 4, 4);
        giftest::Descriptor(b, 0, 0, c.width, c.height);
        giftest::ImageData(b, c.minCodeSize, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {5, 4}});
        giftest::Descriptor(b, 1, 1, 2, 2);
        giftest::ImageData(b, 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}});
        b.push_back(0x3B);
        Owned file(giftest::ReadBytes(b));
        ASSERT_EQ(file->num_blocks, 2);
        const GifPicture* p = file->block_list[0]->picture;
        EXPECT_EQ(p->rows != nullptr, c.rows);
        if (c.rows && c.width > 0) {
            EXPECT_EQ(giftest::Indices(p), Bytes(std::size_t(c.width * c.height), 0));
        }
        EXPECT_EQ(giftest::Indices(file->block_list[1]->picture), (Bytes{0, 1, 2, 3}));
    }
}

TEST(GifRead, EveryAllocationGoesBackToTheTable) {
    // The checked allocator counts what is live: reading and destroying leaves nothing behind,
    // and its checks (guards of every block, on every call) pass.
    app_mem_set_checked(1);
    const std::int32_t before = app_mem_bytes();
    for (const Bytes& bytes : {TwoByTwo(), ThreeBlocks()}) {
        GifFile* file = giftest::ReadBytes(bytes);
        EXPECT_GT(app_mem_bytes(), before);
        const Bytes written = giftest::WriteBytes(file);
        const std::string dump = giftest::Dump(file);
        DestroyGifFile(file);
        EXPECT_FALSE(written.empty());
        EXPECT_FALSE(dump.empty());
    }
    EXPECT_EQ(app_mem_bytes(), before);
    app_mem_set_checked(0);
}

}  // namespace
