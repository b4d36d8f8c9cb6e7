// ReadPNG on PNG files built in code: the conversions to 8-bit RGB/RGBA, every prefix of a file,
// a table of broken headers and chunks, random damage, the size limits and the file form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "image/failure_reason.h"
#include "image/readers.h"
#include "tests/image/test_read_support.h"

namespace {

using readtest::Bytes;
using readtest::OwnedImage;
using readtest::PngFixture;

// Passes the file as a pointer and a length, so an empty vector arrives as length 0. The image
// should be a fresh OwnedImage, because its destructor frees `pixels` and its sentinel fields show
// what the reader wrote.
int Decode(const Bytes& file, OwnedImage& image,
           const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS) {
    return ReadPNGBytes(file.data(), file.size(), image, limits);
}

// Chunk fields that are not set here keep their empty or zero defaults, and Encode() then leaves
// out PLTE, tRNS, bKGD and gAMA. `samples` must hold at least RowBytes(w) * h bytes, since Raw()
// copies rows from it without a length check: 8 pixels of 1 bit need one byte, 2 grey pixels of 16
// bits need four.
PngFixture Fixture(std::uint32_t w, std::uint32_t h, int colorType, int depth, Bytes samples) {
    PngFixture f;
    f.width = w;
    f.height = h;
    f.colorType = colorType;
    f.bitDepth = depth;
    f.samples = std::move(samples);
    return f;
}

// The expected sample after correction for a display of 2.2: the value is scaled to 0..1, raised
// to 1 / (fileGamma * 2.2) and scaled back. With a file gamma of 1.0, 128 gives 255 *
// 0.502^0.4545, about 186. 0 and 255 map to themselves, so the table writes those two as plain
// numbers.
std::uint8_t Gamma(int value, double fileGamma) {
    return static_cast<std::uint8_t>(
        std::lround(255.0 * std::pow(value / 255.0, 1.0 / (fileGamma * 2.2))));
}

// An interlaced 5 x 5 RGB file with a gAMA chunk: seven passes and several chunks to cut.
PngFixture Interlaced() {
    // 5 x 5 is the smallest square in which each Adam7 pass has a pixel: pass 2 starts at column 4
    // and pass 3 at row 4. The 75 sample bytes are 5 * 5 * 3.
    PngFixture f = Fixture(5, 5, 2, 8, readtest::Pattern(75, 3));
    f.interlaced = true;
    f.gamma = 45455;  // 1/2.2: no correction
    return f;
}

TEST(ReadPNG, ConvertsEveryColourTypeAndDepthTo8BitRGBOrRGBA) {
    struct Case {
        const char* name;
        PngFixture png;
        int components;
        Bytes expected;
        int tolerance;
    };
    // Four RGB entries; the white entry 3 also serves as the background of the bKGD case.
    const Bytes palette = {1, 2, 3, 4, 5, 6, 200, 100, 0, 255, 255, 255};
    // The fixture is taken by value, so each table row changes its own copy. An empty `trns` or
    // `bkgd` means that the chunk is not written.
    auto withPalette = [&](PngFixture f, Bytes trns, Bytes bkgd) {
        f.palette = palette;
        f.trns = std::move(trns);
        f.bkgd = std::move(bkgd);
        return f;
    };
    auto withChunks = [](PngFixture f, Bytes trns, Bytes bkgd, std::uint32_t gamma) {
        f.trns = std::move(trns);
        f.bkgd = std::move(bkgd);
        f.gamma = gamma;
        return f;
    };
    // Samples are held in plain row order and Raw() reorders them into passes, so a decoder that
    // puts the passes back together returns exactly these bytes.
    const Bytes interlacedSamples = Interlaced().samples;
    // Packed samples worked out: 0xB0 is 10110000, so white, black, white, white, then four black;
    // 0x3F is 3 and 15, scaled by 17 to 51 and 255; 0x1B is 00 01 10 11, the palette indices 0 to
    // 3. For grey and RGB, tRNS and bKGD hold 16-bit values, hence {0, 7} for grey 7. A background
    // gives 3 components only where there was alpha to blend away. The tolerance is above 0 only
    // where gamma or blending has to round.
    const Case cases[] = {
        {"16-bit grey keeps the high byte",
         Fixture(2, 1, 0, 16, {0x12, 0x34, 0xFF, 0x00}),
         3,
         {0x12, 0x12, 0x12, 0xFF, 0xFF, 0xFF},
         0},
        {"1-bit grey",
         Fixture(8, 1, 0, 1, {0xB0}),
         3,
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0},
        {"4-bit grey", Fixture(2, 1, 0, 4, {0x3F}), 3, {51, 51, 51, 255, 255, 255}, 0},
        {"grey with tRNS",
         withChunks(Fixture(2, 1, 0, 8, {7, 8}), {0, 7}, {}, 0),
         4,
         {7, 7, 7, 0, 8, 8, 8, 255},
         0},
        {"grey with bKGD and no alpha",
         withChunks(Fixture(1, 1, 0, 8, {9}), {}, {0, 255}, 0),
         3,
         {9, 9, 9},
         0},
        {"grey and alpha", Fixture(1, 1, 4, 8, {10, 200}), 4, {10, 10, 10, 200}, 0},
        {"palette", withPalette(Fixture(2, 1, 3, 8, {1, 0}), {}, {}), 3, {4, 5, 6, 1, 2, 3}, 0},
        {"2-bit palette",
         withPalette(Fixture(4, 1, 3, 2, {0x1B}), {}, {}),
         3,
         {1, 2, 3, 4, 5, 6, 200, 100, 0, 255, 255, 255},
         0},
        {"palette with tRNS",
         withPalette(Fixture(2, 1, 3, 8, {0, 1}), {0x80}, {}),
         4,
         {1, 2, 3, 128, 4, 5, 6, 255},
         0},
        // Entry 2 at alpha 128 over the white of entry 3: 200 -> 227, 100 -> 177, 0 -> 127.
        {"palette with tRNS and bKGD",
         withPalette(Fixture(2, 1, 3, 8, {2, 1}), {255, 255, 128}, {3}),
         3,
         {227, 177, 127, 4, 5, 6},
         1},
        {"RGB", Fixture(1, 1, 2, 8, {10, 20, 30}), 3, {10, 20, 30}, 0},
        {"RGB with tRNS",
         withChunks(Fixture(2, 1, 2, 8, {10, 20, 30, 1, 2, 3}), {0, 10, 0, 20, 0, 30}, {}, 0),
         4,
         {10, 20, 30, 0, 1, 2, 3, 255},
         0},
        {"RGB with bKGD only",
         withChunks(Fixture(1, 1, 2, 8, {10, 20, 30}), {}, {0, 1, 0, 2, 0, 3}, 0),
         3,
         {10, 20, 30},
         0},
        {"16-bit RGB", Fixture(1, 1, 2, 16, {1, 2, 3, 4, 5, 6}), 3, {1, 3, 5}, 0},
        {"RGBA without gAMA is not gamma corrected",
         Fixture(2, 1, 6, 8, {0, 64, 128, 255, 1, 2, 3, 4}),
         4,
         {0, 64, 128, 255, 1, 2, 3, 4},
         0},
        {"16-bit RGBA", Fixture(1, 1, 6, 16, {1, 0, 2, 0, 3, 0, 4, 0}), 4, {1, 2, 3, 4}, 0},
        {"gAMA 1.0 is corrected for a 2.2 display",
         withChunks(Fixture(2, 1, 2, 8, {128, 0, 255, 64, 32, 16}), {}, {}, 100000),
         3,
         {Gamma(128, 1.0), 0, 255, Gamma(64, 1.0), Gamma(32, 1.0), Gamma(16, 1.0)},
         1},
        {"gAMA 1/2.2 leaves the samples",
         withChunks(Fixture(1, 1, 2, 8, {128, 7, 250}), {}, {}, 45455),
         3,
         {128, 7, 250},
         0},
        // White at alpha 128 over black, composited in linear light, then encoded for 2.2.
        {"grey, alpha, bKGD and gAMA 1.0",
         withChunks(Fixture(1, 1, 4, 8, {255, 128}), {}, {0, 0}, 100000),
         3,
         {Gamma(128, 1.0), Gamma(128, 1.0), Gamma(128, 1.0)},
         2},
        {"interlaced", Interlaced(), 3, interlacedSamples, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedImage image;
        ASSERT_EQ(Decode(c.png.Encode(), image), IMAGE_OK);
        EXPECT_EQ(image.width, c.png.width);
        EXPECT_EQ(image.height, c.png.height);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.format, IMAGE_PLAIN);
        const Bytes got = image.Plain();
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // size of `got`.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], c.tolerance) << "byte " << i;
        }
    }
}

TEST(ReadPNG, EveryPrefixOfAFileFailsCleanly) {
    const Bytes file = Interlaced().Encode();
    // The bound leaves out the whole file, so the longest prefix lacks just the last byte of
    // IEND's CRC, and even that must fail. Below 8 bytes the signature is incomplete and the file
    // does not count as a PNG; from 8 on it is a PNG that ends early.
    for (std::size_t n = 0; n < file.size(); ++n) {
        const Bytes prefix(file.begin(), file.begin() + static_cast<long>(n));
        OwnedImage image;
        // Without this, the reason left by the previous prefix could satisfy the comparison below.
        ClearImageFailureReason();
        const int result = Decode(prefix, image);
        EXPECT_EQ(result, n < 8 ? IMAGE_UNSUPPORTED : IMAGE_DECODE_FAILED) << n << " bytes";
        EXPECT_STREQ(ImageFailureReason(), n < 8 ? "no PNG signature" : "PNG data ends early")
            << n << " bytes";
        EXPECT_EQ(image.pixels, nullptr);
    }
    // The control: the same bytes uncut do decode, so the failures above come from the cut alone.
    OwnedImage whole;
    EXPECT_EQ(Decode(file, whole), IMAGE_OK);
}

TEST(ReadPNG, ATruncatedFileFailsAndLeavesNoFileOpen) {
    readtest::TempDir dir;
    Bytes file = Interlaced().Encode();
    // 20 bytes take away the 12-byte IEND chunk, the 4-byte CRC of IDAT and the 4-byte checksum
    // that ends its zlib stream.
    file.resize(file.size() - 20);
    const std::string path = dir.File("cut.png");
    ASSERT_TRUE(readtest::WriteFile(path, file));
    // Counted after WriteFile has closed its own file. The count includes the directory entries
    // "." and ".." and the descriptor used for listing, so only the comparison of two counts means
    // something.
    const int before = readtest::OpenFileCount();
    OwnedImage image;
    EXPECT_EQ(ReadPNG(path.c_str(), image.pixels, image.width, image.height, image.components,
                      image.format),
              IMAGE_DECODE_FAILED);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(readtest::OpenFileCount(), before);
}

TEST(ReadPNG, RefusesBrokenHeadersAndChunks) {
    const PngFixture base = Fixture(4, 2, 2, 8, readtest::Pattern(24, 5));
    // The changed header goes through PngChunk, which computes the CRC over the new data. A
    // refusal therefore comes from the field itself and not from a CRC mismatch.
    auto header = [&](const std::function<void(Bytes&)>& change) {
        Bytes ihdr = base.Ihdr();
        change(ihdr);
        return base.Encode(&ihdr);
    };
    // Big-endian, as PNG stores its numbers; in the IHDR data the width is at offset 0 and the
    // height at 4.
    auto setU32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
        }
    };
    // Changes a chunk's data (found by type) and gives it a valid CRC again.
    auto chunk = [&](const char* type,
                     const std::function<void(Bytes&, std::size_t, std::uint32_t)>& change) {
        Bytes file = base.Encode();
        // The chunk list is built once, before any change, so `change` may overwrite bytes but
        // must not resize the file. It receives the offset of the data, past the 4-byte length and
        // 4-byte type.
        for (const auto& c : readtest::PngChunks(file)) {
            if (c.type == type) change(file, c.offset + 8, c.length);
        }
        readtest::FixPngCrcs(file);
        return file;
    };
    auto without = [&](const char* type) {
        Bytes file = base.Encode();
        for (const auto& c : readtest::PngChunks(file)) {
            if (c.type == type) {
                file.erase(file.begin() + static_cast<long>(c.offset),
                           file.begin() + static_cast<long>(c.offset + 12 + c.length));
                // Erasing moves all later chunks, which makes the remaining offsets in the list
                // stale, so the walk has to end here.
                break;
            }
        }
        return file;
    };
    PngFixture noPalette = Fixture(2, 1, 3, 8, {0, 0});
    Bytes shortRaw = base.Raw();
    // Each row is a filter byte and 12 sample bytes, 26 in all for two rows; 21 remain, so the
    // second row is incomplete inside a zlib stream that is itself valid.
    shortRaw.resize(shortRaw.size() - 5);
    Bytes badFilterRaw = base.Raw();
    // Byte 0 is the filter type of the first row; PNG defines the types 0 to 4.
    badFilterRaw[0] = 5;
    Bytes jpeg = readtest::EncodeJPEG(2, 2, 1, Bytes(4, 100));

    struct Case {
        const char* name;
        Bytes file;
        int result;
    };
    Bytes badSignature = base.Encode();
    badSignature[1] = 'Q';
    Bytes badLastSignatureByte = base.Encode();
    badLastSignatureByte[7] = 0;
    Bytes badIhdrCrc = base.Encode();
    // Past the signature (8), the chunk's length and type (8) and the 13 bytes of IHDR data lies
    // the first CRC byte.
    badIhdrCrc[8 + 8 + 13] ^= 1;
    Bytes badIdatCrc = base.Encode();
    for (const auto& c : readtest::PngChunks(badIdatCrc)) {
        if (c.type == "IDAT") badIdatCrc[c.offset + 8 + c.length] ^= 0x80;
    }
    // IMAGE_UNSUPPORTED stands for files that are not PNG and for sizes above the limits,
    // IMAGE_DECODE_FAILED for PNG files that break the format. A width of 2^31 belongs to the
    // second group, since PNG allows at most 2^31 - 1, while 20000 is a legal width that is merely
    // too large.
    const Case cases[] = {
        {"signature byte 1", badSignature, IMAGE_UNSUPPORTED},
        {"signature byte 7", badLastSignatureByte, IMAGE_UNSUPPORTED},
        {"JPEG bytes", jpeg, IMAGE_UNSUPPORTED},
        {"empty", {}, IMAGE_UNSUPPORTED},
        {"width 0", header([&](Bytes& h) { setU32(h, 0, 0); }), IMAGE_DECODE_FAILED},
        {"height 0", header([&](Bytes& h) { setU32(h, 4, 0); }), IMAGE_DECODE_FAILED},
        {"width 2^31", header([&](Bytes& h) { setU32(h, 0, 0x80000000u); }), IMAGE_DECODE_FAILED},
        {"width above the limit", header([&](Bytes& h) { setU32(h, 0, 20000); }),
         IMAGE_UNSUPPORTED},
        {"height above the limit", header([&](Bytes& h) { setU32(h, 4, 16385); }),
         IMAGE_UNSUPPORTED},
        {"colour type 1", header([](Bytes& h) { h[9] = 1; }), IMAGE_DECODE_FAILED},
        {"colour type 5", header([](Bytes& h) { h[9] = 5; }), IMAGE_DECODE_FAILED},
        {"colour type 7", header([](Bytes& h) { h[9] = 7; }), IMAGE_DECODE_FAILED},
        {"bit depth 3", header([](Bytes& h) { h[8] = 3; }), IMAGE_DECODE_FAILED},
        {"RGB at depth 4", header([](Bytes& h) { h[8] = 4; }), IMAGE_DECODE_FAILED},
        {"compression method 1", header([](Bytes& h) { h[10] = 1; }), IMAGE_DECODE_FAILED},
        {"filter method 1", header([](Bytes& h) { h[11] = 1; }), IMAGE_DECODE_FAILED},
        {"interlace method 2", header([](Bytes& h) { h[12] = 2; }), IMAGE_DECODE_FAILED},
        {"IHDR CRC", badIhdrCrc, IMAGE_DECODE_FAILED},
        {"IDAT CRC", badIdatCrc, IMAGE_DECODE_FAILED},
        {"no IDAT", without("IDAT"), IMAGE_DECODE_FAILED},
        {"no IEND", without("IEND"), IMAGE_DECODE_FAILED},
        {"palette image without PLTE", noPalette.Encode(), IMAGE_DECODE_FAILED},
        {"IDAT not zlib",
         chunk("IDAT", [](Bytes& f, std::size_t at, std::uint32_t) { f[at] = 0x00; }),
         IMAGE_DECODE_FAILED},
        {"IDAT holds too few rows", base.Encode(nullptr, &shortRaw), IMAGE_DECODE_FAILED},
        {"row filter type 5", base.Encode(nullptr, &badFilterRaw), IMAGE_DECODE_FAILED},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        EXPECT_EQ(Decode(c.file, image), c.result) << c.name;
        EXPECT_EQ(image.pixels, nullptr) << c.name;
        EXPECT_EQ(image.format, 0xDEADBEEFu) << c.name << ": format is not written on failure";
    }
}

TEST(ReadPNG, SurvivesRandomDamageWithValidCRCs) {
    // 6 pixels of 4 bits fill 3 bytes, times 5 rows is 15. The 48 palette bytes give 16 entries,
    // so each 4-bit index is valid before the damage starts.
    PngFixture f = Fixture(6, 5, 3, 4, readtest::Pattern(15, 9));
    f.palette = readtest::Pattern(48, 2);
    f.trns = {1, 2, 3, 4, 5};
    f.interlaced = false;
    const Bytes files[] = {f.Encode(), Interlaced().Encode()};
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(1234);
    int failures = 0;
    for (const Bytes& original : files) {
        for (int round = 0; round < 1500; ++round) {
            Bytes file = original;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                // Offsets start at 8 to keep the signature intact; otherwise many rounds would end
                // at the first check.
                file[8 + random() % (file.size() - 8)] = static_cast<std::uint8_t>(random());
            }
            // With stale CRCs the damage would mostly be refused as a CRC mismatch and never reach
            // the code that interprets the fields. A damaged length that runs past the file's end
            // stops the chunk walk, so the chunks from there on keep their old CRCs.
            readtest::FixPngCrcs(file);
            OwnedImage image;
            const int result = Decode(file, image);
            // Success is a valid outcome, since damage may touch only palette colours or write the
            // value already there. What must hold is that the result is consistent: pixels with a
            // plausible shape, or no pixels at all.
            if (result == IMAGE_OK) {
                ASSERT_NE(image.pixels, nullptr);
                ASSERT_TRUE(image.components == 3 || image.components == 4);
                ASSERT_LE(image.width, 16384u);
                ASSERT_LE(image.height, 16384u);
                image.Plain();  // the whole buffer is readable (the sanitizers check)
            } else {
                ++failures;
                ASSERT_EQ(image.pixels, nullptr);
            }
        }
    }
    EXPECT_GT(failures, 100);  // the damage did reach the decoder's checks
}

TEST(ReadPNG, RefusesImagesBeyondTheLimits) {
    const Bytes file = Fixture(8, 8, 2, 8, readtest::Pattern(192)).Encode();
    struct Case {
        ReadLimits limits;
        int result;
    };
    // 8 x 8 RGB takes 8 * 8 * 3 = 192 bytes. Both limits are inclusive: the exact values pass, and
    // lowering either one by 1 is enough for a refusal.
    const Case cases[] = {
        {{8, 192}, IMAGE_OK},
        {{7, 192}, IMAGE_UNSUPPORTED},
        {{8, 191}, IMAGE_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        EXPECT_EQ(Decode(file, image, c.limits), c.result)
            << c.limits.maxSide << " / " << c.limits.maxBytes;
    }
}

TEST(ReadPNG, ReadsFilesAndRefusesOtherFormatsByTheirSignature) {
    readtest::TempDir dir;
    const PngFixture png = Fixture(2, 1, 2, 8, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(readtest::WriteFile(dir.File("a.png"), png.Encode()));
    // A JPEG under a .png name, to show that the content decides and not the extension.
    ASSERT_TRUE(
        readtest::WriteFile(dir.File("jpeg.png"), readtest::EncodeJPEG(2, 2, 3, Bytes(12, 9))));
    OwnedImage image;
    ASSERT_EQ(ReadPNG(dir.File("a.png").c_str(), image.pixels, image.width, image.height,
                      image.components, image.format),
              IMAGE_OK);
    EXPECT_EQ(image.Plain(), png.samples);
    // Each read gets its own image: reusing the first would leave its pixels in place, and the
    // null check would no longer show what this call did.
    OwnedImage jpeg;
    EXPECT_EQ(ReadPNG(dir.File("jpeg.png").c_str(), jpeg.pixels, jpeg.width, jpeg.height,
                      jpeg.components, jpeg.format),
              IMAGE_UNSUPPORTED);
    EXPECT_EQ(jpeg.pixels, nullptr);
    OwnedImage missing;
    // This name was never written to the folder, so the failure is the opening of the file, which
    // has its own result code.
    EXPECT_EQ(ReadPNG(dir.File("none.png").c_str(), missing.pixels, missing.width, missing.height,
                      missing.components, missing.format),
              IMAGE_CANNOT_OPEN);
}

}  // namespace
