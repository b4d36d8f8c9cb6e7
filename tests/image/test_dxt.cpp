// S3TC decoding: hand-checked blocks for every mode, the block layout of a level (partial blocks
// at the edges included), seeded random blocks against the texel-by-texel reference decoder,
// whole chains, the size arithmetic, the refusals, and real DDS files against an independent
// decoder's output.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/dxt.h"
#include "image/image.h"
#include "tests/image/test_dxt_support.h"

using dxttest::Bytes;
using dxttest::Row;

namespace {

// One palette entry as the decoder should output it; Expected leaves out a when three components
// are asked for.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// Decodes one 4 x 4 block of `kind` into `components` bytes per pixel.
Bytes DecodeBlock(const Bytes& block, std::uint32_t kind, int components) {
    // The decoder advances src past what it consumed, so the second check proves that exactly one
    // block was read: 8 bytes for DXT1, 16 for the other kinds. EXPECT is used because ASSERT
    // cannot return from a function with a result.
    Bytes out(16 * static_cast<std::size_t>(components));
    const unsigned char* src = block.data();
    EXPECT_EQ(DecodeDXTLevel(out.data(), src, 4, 4, components, kind), IMAGE_OK);
    EXPECT_EQ(src, block.data() + block.size());
    return out;
}

// The 16 pixels that take palette[index[n]], as `components` bytes each.
Bytes Expected(const Rgba palette[], const int index[16], int components) {
    // Copying only the first `components` of the four bytes lets one palette serve both the RGB
    // and the RGBA checks.
    Bytes out;
    for (int n = 0; n < 16; ++n) {
        const Rgba& c = palette[index[n]];
        const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
        out.insert(out.end(), bytes, bytes + components);
    }
    return out;
}

// Rows that use every index, once ascending and once descending, so that a reversed bit order
// within a row shows up.
const std::uint8_t kRows0123[4] = {Row(0, 1, 2, 3), Row(3, 2, 1, 0), Row(0, 0, 0, 0),
                                   Row(1, 1, 1, 1)};
// The same indices as kRows0123, one per pixel. The two must be changed together.
const int kIndex0123[16] = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1};

// colour0 is greater than colour1 as a 16-bit number, which selects the four-colour mode.
TEST(DxtBlock, Dxt1FourColourModeWidensByShiftingAndRoundsTheThirds) {
    // White and black: 31 gives 248, 63 gives 252; (2 x 248 + 1) / 3 = 165, (252 + 1) / 3 = 84.
    const Bytes block = dxttest::ColourBlock(0xFFFF, 0x0000, kRows0123);
    // Entry 2 is two parts white to one part black, entry 3 the opposite. Green has its own values
    // because it has 6 bits: (2 x 252 + 1) / 3 = 168 where red and blue give 165.
    const Rgba palette[4] = {
        {248, 252, 248, 255}, {0, 0, 0, 255}, {165, 168, 165, 255}, {83, 84, 83, 255}};
    EXPECT_EQ(DecodeBlock(block, IMAGE_DXT1, 4), Expected(palette, kIndex0123, 4));
    EXPECT_EQ(DecodeBlock(block, IMAGE_DXT1, 3), Expected(palette, kIndex0123, 3));

    // Red over blue: the thirds per channel.
    const Bytes redBlue =
        dxttest::ColourBlock(dxttest::Rgb565(31, 0, 0), dxttest::Rgb565(0, 0, 31), kRows0123);
    // Red packs to 0xF800 and blue to 0x001F, so this is four-colour mode as well. Red falls 165,
    // 83 while blue rises 83, 165, which would expose swapped weights or channels.
    const Rgba palette2[4] = {
        {248, 0, 0, 255}, {0, 0, 248, 255}, {165, 0, 83, 255}, {83, 0, 165, 255}};
    EXPECT_EQ(DecodeBlock(redBlue, IMAGE_DXT1, 4), Expected(palette2, kIndex0123, 4));
}

TEST(DxtBlock, Dxt1ThreeColourModeHasAHalfwayColourAndTransparentBlack) {
    // colour0 < colour1, and colour0 == colour1: both three-colour mode.
    const Bytes blueRed =
        dxttest::ColourBlock(dxttest::Rgb565(0, 0, 31), dxttest::Rgb565(31, 0, 0), kRows0123);
    // The halfway colour is (248 + 0) / 2 = 124. Index 3 has alpha 0, and with three components it
    // comes out as plain black.
    const Rgba palette[4] = {{0, 0, 248, 255}, {248, 0, 0, 255}, {124, 0, 124, 255}, {0, 0, 0, 0}};
    EXPECT_EQ(DecodeBlock(blueRed, IMAGE_DXT1, 4), Expected(palette, kIndex0123, 4));
    EXPECT_EQ(DecodeBlock(blueRed, IMAGE_DXT1, 3), Expected(palette, kIndex0123, 3));

    // Widened by shifting, this gives 10 x 8 = 80, 20 x 4 = 80 and 30 x 8 = 240. Equal end colours
    // make indices 0 to 2 look the same, so only index 3 tells which mode was chosen.
    const std::uint16_t c = dxttest::Rgb565(10, 20, 30);
    const Bytes equal = dxttest::ColourBlock(c, c, kRows0123);
    const Rgba palette2[4] = {
        {80, 80, 240, 255}, {80, 80, 240, 255}, {80, 80, 240, 255}, {0, 0, 0, 0}};
    EXPECT_EQ(DecodeBlock(equal, IMAGE_DXT1, 4), Expected(palette2, kIndex0123, 4));
}

TEST(DxtBlock, Dxt3HasExplicitAlphaAndAlwaysFourColours) {
    // Pixel n gets alpha n, which covers all 16 explicit values in one block.
    std::uint8_t nibbles[16];
    for (int n = 0; n < 16; ++n) nibbles[n] = static_cast<std::uint8_t>(n);
    const std::uint8_t rows[4] = {Row(0, 1, 2, 3), Row(0, 1, 2, 3), Row(0, 1, 2, 3),
                                  Row(0, 1, 2, 3)};
    // colour0 < colour1, which would be three-colour mode in DXT1.
    const Bytes block = dxttest::Concat(
        dxttest::ExplicitAlpha(nibbles),
        dxttest::ColourBlock(dxttest::Rgb565(0, 0, 31), dxttest::Rgb565(31, 0, 0), rows));
    const Bytes out = DecodeBlock(block, IMAGE_DXT3, 4);
    // Thirds in entries 2 and 3, where the three-colour mode would give 124, 0, 124 and black. The
    // alpha here is a placeholder: the loop below takes it from the pixel number.
    const Rgba colours[4] = {{0, 0, 248, 0}, {248, 0, 0, 0}, {83, 0, 165, 0}, {165, 0, 83, 0}};
    for (int n = 0; n < 16; ++n) {
        const Rgba& c = colours[n % 4];
        const Bytes pixel(out.begin() + 4 * n, out.begin() + 4 * n + 4);
        EXPECT_EQ(pixel, (Bytes{c.r, c.g, c.b, static_cast<std::uint8_t>(16 * n)}))
            << "pixel " << n;
    }
    EXPECT_EQ(out[4 * 15 + 3], 240);  // 15 gives 240, not 255
    // Three components: the colours alone.
    const Bytes rgb = DecodeBlock(block, IMAGE_DXT3, 3);
    // Bytes 9 to 11 are pixel 3, which has index 3.
    EXPECT_EQ(Bytes(rgb.begin() + 9, rgb.begin() + 12), (Bytes{165, 0, 83}));
}

TEST(DxtBlock, Dxt5InterpolatesAlphaInBothModes) {
    // Each of the eight alpha codes occurs twice, in the first and in the second half of the
    // block.
    std::uint8_t index[16];
    for (int n = 0; n < 16; ++n) index[n] = static_cast<std::uint8_t>(n % 8);
    const Bytes colour = dxttest::ColourBlock(0xFFFF, 0x0000, kRows0123);
    struct Case {
        std::uint8_t a0, a1;
        std::uint8_t values[8];
    };
    // values[i] is the alpha for code i. For 200 and 40, code 2 is (6 x 200 + 40) / 7 = 177 and
    // code 5 is (3 x 200 + 4 x 40) / 7 = 108.57, cut to 108: these sevenths are truncated, unlike
    // the colour thirds. For 40 and 200, code 2 is (4 x 40 + 200) / 5 = 72.
    const Case cases[] = {
        {200, 40, {200, 40, 177, 154, 131, 108, 85, 62}},  // alpha0 > alpha1: six steps of sevenths
        {40,
         200,
         {40, 200, 72, 104, 136, 168, 0, 255}},      // alpha0 <= alpha1: fifths, then 0 and 255
        {90, 90, {90, 90, 90, 90, 90, 90, 0, 255}},  // equal: the second mode
    };
    for (const Case& c : cases) {
        const Bytes block = dxttest::Concat(dxttest::InterpolatedAlpha(c.a0, c.a1, index), colour);
        const Bytes out = DecodeBlock(block, IMAGE_DXT5, 4);
        // Pixel 2 has colour index 2, whose value differs between the two colour modes.
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(out[4 * n + 3], c.values[n % 8])
                << "alpha " << int(c.a0) << "/" << int(c.a1) << " pixel " << n;
        }
        // Colours in four-colour mode whatever the alpha block says.
        EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 11), (Bytes{165, 168, 165}));
    }
}

// Four solid blocks of an 8 x 8 level: blocks go in rows from the top, left to right.
TEST(DxtLevel, BlocksFillTheLevelInRowsFromTheTop) {
    // With every index 0 a block shows only its colour0, so each block is one flat colour.
    const std::uint8_t zero[4] = {0, 0, 0, 0};
    const std::uint16_t colours[4] = {dxttest::Rgb565(31, 0, 0), dxttest::Rgb565(0, 63, 0),
                                      dxttest::Rgb565(0, 0, 31), dxttest::Rgb565(31, 63, 31)};
    Bytes blocks;
    for (std::uint16_t c : colours)
        blocks = dxttest::Concat(blocks, dxttest::ColourBlock(c, 0, zero));
    Bytes out(8 * 8 * 3);
    const unsigned char* src = blocks.data();
    ASSERT_EQ(DecodeDXTLevel(out.data(), src, 8, 8, 3, IMAGE_DXT1), IMAGE_OK);
    const Bytes expected[4] = {{248, 0, 0}, {0, 252, 0}, {0, 0, 248}, {248, 252, 248}};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Bytes pixel(out.begin() + (y * 8 + x) * 3, out.begin() + (y * 8 + x) * 3 + 3);
            // Maps a pixel to its block: (5, 2) gives 0 x 2 + 1, the green block at the top right.
            EXPECT_EQ(pixel, expected[(y / 4) * 2 + x / 4]) << x << "," << y;
        }
    }
}

// Seeded random blocks of every kind, level sizes that are and are not multiples of 4 (the
// output vector is exactly the level's size, so a block writing outside it trips ASan).
TEST(DxtLevel, RandomBlocksMatchTheReferenceDecoder) {
    const std::uint32_t sizes[][2] = {{1, 1}, {2, 2},  {3, 5},  {4, 4},   {7, 3},
                                      {8, 8}, {13, 9}, {16, 4}, {33, 17}, {64, 64}};
    const std::uint32_t kinds[] = {IMAGE_DXT1, IMAGE_DXT3, IMAGE_DXT5};
    // Counts up with each case, so every combination gets its own data and a failing one can be
    // repeated exactly.
    std::uint32_t seed = 1;
    for (std::uint32_t kind : kinds) {
        for (int components : {3, 4}) {
            for (const auto& size : sizes) {
                const std::uint32_t w = size[0], h = size[1];
                const Bytes blocks = dxttest::RandomBytes(dxttest::LevelBytes(w, h, kind), seed++);
                Bytes out(static_cast<std::size_t>(w) * h * components);
                const unsigned char* src = blocks.data();
                ASSERT_EQ(DecodeDXTLevel(out.data(), src, w, h, components, kind), IMAGE_OK);
                // Partial blocks are stored whole: 13 x 9 pixels take 4 x 3 = 12 blocks, and src
                // must end behind the last of them.
                EXPECT_EQ(src, blocks.data() + blocks.size());
                EXPECT_EQ(out, dxttest::ReferenceLevel(blocks.data(), kind, components, w, h))
                    << "kind " << kind << " components " << components << " size " << w << "x" << h;
            }
        }
    }
}

TEST(DxtLevel, RefusesWhatItCannotDecode) {
    const Bytes blocks(16, 0);
    // The fill pattern makes any write by a refused call visible in the final comparison.
    Bytes out(64, 0xAB);
    struct Case {
        std::uint32_t w, h;
        int components;
        std::uint32_t kind;
    };
    // Two kinds that are not compressed formats, two unsupported component counts, then a zero
    // width and a zero height.
    const Case cases[] = {{4, 4, 4, IMAGE_PLAIN}, {4, 4, 4, 4},          {4, 4, 2, IMAGE_DXT1},
                          {4, 4, 1, IMAGE_DXT5},  {0, 4, 3, IMAGE_DXT1}, {4, 0, 3, IMAGE_DXT1}};
    for (const Case& c : cases) {
        const unsigned char* src = blocks.data();
        EXPECT_EQ(DecodeDXTLevel(out.data(), src, c.w, c.h, c.components, c.kind),
                  IMAGE_BAD_ARGUMENT);
        // A refused call must not advance src either.
        EXPECT_EQ(src, blocks.data());
    }
    EXPECT_EQ(out, Bytes(64, 0xAB));
}

TEST(DxtSizes, LevelAndChainBytes) {
    struct Case {
        std::uint32_t w, h, format;
        std::size_t bytes;
    };
    // A level needs its sides rounded up to whole blocks: 256 x 256 in DXT1 is 64 x 64 x 8 = 32768
    // bytes, and 5 x 5 in DXT3 is 2 x 2 x 16 = 64. Levels below 4 x 4 still cost a full block
    // each. A result of 0 stands for every refusal: an empty side, a format that is not
    // compressed, or an overflow.
    const Case cases[] = {
        {256, 256, IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 43704},  // ... + 8 (2 x 2) + 8 (1 x 1)
        {256, 256, IMAGE_DXT1, 32768},
        {256, 128, IMAGE_DXT5 | IMAGE_HAS_MIPMAPS, 43728},  // the longer side keeps halving
        {3, 2, IMAGE_DXT1, 8},
        {5, 5, IMAGE_DXT3 | IMAGE_HAS_MIPMAPS, 64 + 16 + 16},
        {0, 4, IMAGE_DXT1, 0},
        {4, 4, IMAGE_PLAIN, 0},
        {4, 4, 4, 0},
        {0xFFFFFFFFu, 0xFFFFFFFFu, IMAGE_DXT5, 0},  // 2^64 bytes: overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DxtDataBytes(c.w, c.h, c.format), c.bytes)
            << c.w << "x" << c.h << " format " << c.format;
    }
}

// An owned compressed image for DecompressDXT.
struct Owned {
    // A malloc copy, because DecompressDXT may replace the buffer and the destructor releases
    // whatever pointer is left with free.
    unsigned char* pixels = nullptr;
    std::uint32_t width = 0, height = 0;
    std::int32_t components = 0;
    std::uint32_t format = 0;
    Owned(const Bytes& data, std::uint32_t w, std::uint32_t h, std::int32_t c, std::uint32_t f)
        : pixels(dxttest::MallocCopy(data)), width(w), height(h), components(c), format(f) {}
    ~Owned() { std::free(pixels); }
    // A copy would hold the same pointer and free it a second time.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    // The members are passed directly and hold the new pointer and format after a success.
    int Decompress() { return DecompressDXT(pixels, width, height, components, format); }
    int Decompress(std::size_t bytes) {
        return DecompressDXT(pixels, width, height, components, format, bytes);
    }
    // The caller supplies the size, which must not exceed what the buffer holds.
    Bytes Plain(std::size_t bytes) const { return Bytes(pixels, pixels + bytes); }
};

// Non-square chains down to 1 x 1: every level decoded right behind the previous one.
TEST(DecompressDxt, DecodesEveryLevelOfAChain) {
    // Uneven sides make one side reach 1 before the other: 16 x 4 goes on to 8 x 2, 4 x 1, 2 x 1
    // and 1 x 1.
    const std::uint32_t sizes[][2] = {{16, 4}, {4, 16}, {8, 8}, {5, 3}, {1, 8}};
    std::uint32_t seed = 100;
    for (std::uint32_t kind : {IMAGE_DXT1, IMAGE_DXT3, IMAGE_DXT5}) {
        for (const auto& size : sizes) {
            const int components = kind == IMAGE_DXT1 ? 3 : 4;
            const Bytes blocks =
                dxttest::RandomBytes(dxttest::ChainBytes(size[0], size[1], kind), seed++);
            Owned image(blocks, size[0], size[1], components, kind | IMAGE_HAS_MIPMAPS);
            ASSERT_EQ(image.Decompress(), IMAGE_OK);
            // The compression kind is gone from the format, but the mipmap flag stays because the
            // levels are still there.
            EXPECT_EQ(image.format, IMAGE_HAS_MIPMAPS);
            EXPECT_EQ(image.components, components);
            EXPECT_EQ(image.width, size[0]);
            const Bytes expected =
                dxttest::ReferenceChain(blocks.data(), kind, components, size[0], size[1]);
            EXPECT_EQ(image.Plain(expected.size()), expected)
                << "kind " << kind << " " << size[0] << "x" << size[1];
        }
    }
}

// Without the mipmap flag the result is a plain single level. Asking for four components keeps the
// transparent index of DXT1.
TEST(DecompressDxt, SingleLevelBecomesPlainAndDxt1CanCarryAlpha) {
    const Bytes blocks = dxttest::RandomBytes(dxttest::LevelBytes(8, 8, IMAGE_DXT1), 7);
    Owned image(blocks, 8, 8, 4, IMAGE_DXT1);
    ASSERT_EQ(image.Decompress(), IMAGE_OK);
    EXPECT_EQ(image.format, IMAGE_PLAIN);
    EXPECT_EQ(image.Plain(8 * 8 * 4), dxttest::ReferenceLevel(blocks.data(), IMAGE_DXT1, 4, 8, 8));
}

// The bounded form never reads past the bytes it is told the buffer holds.
TEST(DecompressDxt, AShortChainIsCutToLevelZeroAndAShortLevelIsRefused) {
    // Levels 8 x 8, 4 x 4, 2 x 2 and 1 x 1 take 64 + 16 + 16 + 16 = 112 bytes.
    const std::size_t chain = dxttest::ChainBytes(8, 8, IMAGE_DXT5);
    const Bytes blocks = dxttest::RandomBytes(chain, 9);
    {
        // The copy itself lacks the last 16 bytes, the 1 x 1 level, so a read beyond the stated
        // size would also leave the allocation.
        Owned image(Bytes(blocks.begin(), blocks.end() - 16), 8, 8, 4,
                    IMAGE_DXT5 | IMAGE_HAS_MIPMAPS);
        ASSERT_EQ(image.Decompress(chain - 16), IMAGE_OK);
        // The mipmap flag must go too: with it, a reader would expect levels that were not
        // decoded.
        EXPECT_EQ(image.format, IMAGE_PLAIN);
        EXPECT_EQ(image.Plain(8 * 8 * 4),
                  dxttest::ReferenceLevel(blocks.data(), IMAGE_DXT5, 4, 8, 8));
    }
    {
        // Three of the four blocks that level 0 needs, so there is no complete level to fall back
        // on.
        Owned image(Bytes(blocks.begin(), blocks.begin() + 48), 8, 8, 4, IMAGE_DXT5);
        unsigned char* before = image.pixels;
        EXPECT_EQ(image.Decompress(48), IMAGE_BAD_ARGUMENT);
        // The same pointer as before shows that the caller's buffer was not exchanged on failure.
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.format, IMAGE_DXT5);
    }
}

TEST(DecompressDxt, RefusesPlainUnknownAndOddImagesUnchanged) {
    struct Case {
        std::uint32_t w, h;
        std::int32_t components;
        std::uint32_t format;
    };
    const Case cases[] = {{4, 4, 3, IMAGE_PLAIN}, {4, 4, 4, 4},
                          {4, 4, 2, IMAGE_DXT1},  {4, 4, 5, IMAGE_DXT5},
                          {0, 4, 3, IMAGE_DXT1},  {4, 0, 4, IMAGE_DXT3 | IMAGE_HAS_MIPMAPS}};
    for (const Case& c : cases) {
        // 64 bytes is enough for one 4 x 4 level of any kind, so the refusal is due to the
        // arguments and not to a small buffer.
        Owned image(Bytes(64, 0), c.w, c.h, c.components, c.format);
        unsigned char* before = image.pixels;
        EXPECT_EQ(image.Decompress(), IMAGE_BAD_ARGUMENT);
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.format, c.format);
    }
    // MallocCopy may return a pointer even for no data, so it is freed before being set to null.
    // The destructor's free then gets null, which does nothing.
    Owned none(Bytes(), 4, 4, 3, IMAGE_DXT1);
    std::free(none.pixels);
    none.pixels = nullptr;
    EXPECT_EQ(none.Decompress(), IMAGE_BAD_ARGUMENT);
}

// --- Real files ----------------------------------------------------------------------------
// Level 0 of DDS files from the corpus against its reference decodes made with a decoder that
// widens colours by bit replication and rounds the thirds down. So colours may differ by the
// dropped low bits (at most 7) plus one for rounding; alpha is exact (DXT3: the reference's
// 17 x a4 has our a4 << 4 as its high nibble).

bool ReadFile(const std::string& path, Bytes& out) {
    // Appends to out, so callers pass an empty vector. The result is false only when the file
    // cannot be opened.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::uint8_t buffer[4096];
    std::size_t n = 0;
    // The last chunk is usually shorter than the buffer, hence n and not the buffer size as its
    // end.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

// Uses libpng's simplified interface in its required order: set the version, read the header,
// choose the output format, then read the pixels.
bool ReadPngRgba(const std::string& path, Bytes& out, std::uint32_t& w, std::uint32_t& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set before PNG_IMAGE_SIZE, which computes the buffer size from it. libpng converts files of
    // other layouts to RGBA.
    image.format = PNG_FORMAT_RGBA;
    out.assign(PNG_IMAGE_SIZE(image), 0);
    w = image.width;
    h = image.height;
    // A row stride of 0 means tightly packed rows, the same layout as the decoder's output.
    const bool ok = png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The lower three bytes fit in an int after shifting. The top one is widened to unsigned first,
// since a byte of 128 or more shifted by 24 would not. The caller makes sure that at + 3 lies
// inside the data.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The parameter is a file name below the corpus's dds directory.
class DxtCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(DxtCorpus, LevelZeroMatchesTheReferenceDecode) {
    const std::string dir = WATERROOM_CORPUS_DIR;
    Bytes file;
    // Without the DDS file the test is skipped; once it is there, a missing reference image is a
    // failure.
    if (!ReadFile(dir + "/dds/" + GetParam(), file)) GTEST_SKIP() << "corpus not found at " << dir;
    Bytes reference;
    std::uint32_t rw = 0, rh = 0;
    ASSERT_TRUE(
        ReadPngRgba(dir + "/reference/dds/" + GetParam() + ".squish.png", reference, rw, rh));
    // The magic and the header take 4 + 124 = 128 bytes, and the fields below are read from them.
    ASSERT_GE(file.size(), 128u);
    const std::uint32_t h = Le32(file, 12), w = Le32(file, 16), fourcc = Le32(file, 84);
    // The codes are the characters DXT1 and DXT3 read low byte first, and everything else counts
    // as DXT5. A file added to the list therefore needs one of these three codes and data starting
    // at byte 128.
    const std::uint32_t kind = fourcc == 0x31545844   ? IMAGE_DXT1
                               : fourcc == 0x33545844 ? IMAGE_DXT3
                                                      : IMAGE_DXT5;
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    // Checked before decoding, so that the decoder does not run past the end of the file. Anything
    // behind level 0 is ignored.
    ASSERT_GE(file.size() - 128, DxtLevelBytes(w, h, kind));

    Bytes out(static_cast<std::size_t>(w) * h * 4);
    const unsigned char* src = file.data() + 128;
    ASSERT_EQ(DecodeDXTLevel(out.data(), src, w, h, 4, kind), IMAGE_OK);
    // Collected over the whole image so that a bad file gives one message per property, not one
    // per pixel.
    int worstColour = 0, alphaMismatches = 0;
    for (std::size_t i = 0; i < out.size(); i += 4) {
        for (int ch = 0; ch < 3; ++ch) {
            worstColour =
                std::max(worstColour, std::abs(int(out[i + ch]) - int(reference[i + ch])));
        }
        // For a4 = 9 the reference holds 153, or 0x99, and the mask leaves 0x90 = 144, which is 9
        // << 4.
        const int ref = kind == IMAGE_DXT3 ? (reference[i + 3] & 0xF0) : reference[i + 3];
        alphaMismatches += out[i + 3] != ref;
    }
    EXPECT_LE(worstColour, 8);
    EXPECT_EQ(alphaMismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, DxtCorpus,
                         ::testing::Values("dxt1.dds", "dxt3.dds", "dxt5.dds", "rgba_bc1.dds",
                                           "rgba_bc2.dds", "rgba_bc3.dds", "mysha_dxt1.dds",
                                           "mysha_dxt3.dds", "mysha_dxt5.dds", "BC1_UNORM.dds",
                                           "catdog-alert-32x32.dds", "kueken7_rgba_dxt5_unorm.dds",
                                           "dxt1-cube-mips.dds", "test.dds"),
                         [](const ::testing::TestParamInfo<const char*>& file) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // dxt1-cube-mips.dds becomes dxt1_cube_mips_dds. Names must remain
                             // distinct after the replacement.
                             std::string name = file.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
