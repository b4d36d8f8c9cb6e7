// ReadDDS on DXT files with hand-made headers: components and format words with and without
// chains, the worked chain sizes, small sides, chains the file holds in part, cube maps, every
// prefix, a table of bad headers, random damage and the limits.
#include <gtest/gtest.h>

#include <random>

#include "image/readers.h"
#include "tests/image/test_read_support.h"

namespace {

using readtest::Bytes;
using readtest::FourCC;
using readtest::MakeDDS;
using readtest::OwnedImage;
using readtest::Pattern;

int Decode(const Bytes& file, OwnedImage& image,
           const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS) {
    return ReadDDSBytes(file.data(), file.size(), image.pixels, image.width, image.height,
                        image.components, image.format, limits);
}

// The delivered block bytes, of the size the format word says.
Bytes Blocks(const OwnedImage& image, std::size_t size) {
    return image.pixels != nullptr ? Bytes(image.pixels, image.pixels + size) : Bytes{};
}

TEST(ReadDDS, GivesComponentsAndFormatWordsWithAndWithoutChains) {
    struct Case {
        const char* fourCC;
        std::uint32_t mipMapCount;
        std::size_t dataBytes;  // 8 x 8: 4 blocks, then 4 x 4, 2 x 2 and 1 x 1 of one block each
        std::int32_t components;
        std::uint32_t format;
    };
    const Case cases[] = {
        {"DXT1", 0, 32, 3, 0x00000001u},  {"DXT1", 1, 32, 3, 0x00000001u},
        {"DXT1", 4, 56, 3, 0x80000001u},  {"DXT3", 0, 64, 4, 0x00000002u},
        {"DXT3", 1, 64, 4, 0x00000002u},  {"DXT3", 4, 112, 4, 0x80000002u},
        {"DXT5", 0, 64, 4, 0x00000003u},  {"DXT5", 1, 64, 4, 0x00000003u},
        {"DXT5", 4, 112, 4, 0x80000003u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fourCC) + " mipmaps " + std::to_string(c.mipMapCount));
        const Bytes data = Pattern(c.dataBytes, c.mipMapCount);
        OwnedImage image;
        ASSERT_EQ(Decode(MakeDDS(8, 8, FourCC(c.fourCC), c.mipMapCount, data), image), IMAGE_OK);
        EXPECT_EQ(image.width, 8u);
        EXPECT_EQ(image.height, 8u);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(Blocks(image, c.dataBytes), data);
    }
}

// The chain is the whole chain down to 1 x 1 whatever the count says, when the file holds all of
// it. One byte fewer gives the levels the file holds whole, at most as many as it declares (with
// their count in the format word; a single level is level 0 alone). A single level must be there
// whole (the file's w x h bytes, twice a DXT1 level, are not needed; one byte fewer than the level
// is refused).
TEST(ReadDDS, ChainSizesAreTheWorkedOnesAndShortChainsKeepTheirWholeLevels) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
        const char* fourCC;
        std::uint32_t mipMapCount;
        std::size_t levelBytes;  // level 0
        std::size_t chainBytes;  // all levels (equal to levelBytes without a chain)
        std::uint32_t heldLevels;  // with one byte fewer than the chain
        std::size_t heldBytes;
    };
    const Case cases[] = {
        {"256 x 256 DXT1, 9 levels", 256, 256, "DXT1", 9, 32768, 43704, 8, 43696},
        {"256 x 256 DXT1, count 3", 256, 256, "DXT1", 3, 32768, 43704, 3, 43008},
        {"256 x 128 DXT5 chain", 256, 128, "DXT5", 9, 32768, 43728, 8, 43712},
        {"256 x 256 DXT1, one level", 256, 256, "DXT1", 1, 32768, 32768, 0, 0},
        {"129 x 66 DXT1 chain", 129, 66, "DXT1", 8, 4488, 6000, 7, 5992},
        {"4 x 1 DXT1 chain", 4, 1, "DXT1", 3, 8, 24, 2, 16},
        {"2 x 2 DXT1, one level: one whole block", 2, 2, "DXT1", 1, 8, 8, 0, 0},
        {"1 x 1 DXT5, one level", 1, 1, "DXT5", 0, 16, 16, 0, 0},
        {"3 x 2 DXT3 chain", 3, 2, "DXT3", 2, 16, 32, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes data = Pattern(c.chainBytes, 7);
        const bool chain = c.chainBytes != c.levelBytes;
        const std::uint32_t kind = c.fourCC[3] == '1'   ? IMAGE_DXT1
                                   : c.fourCC[3] == '3' ? IMAGE_DXT3
                                                        : IMAGE_DXT5;
        {
            OwnedImage image;
            ASSERT_EQ(
                Decode(MakeDDS(c.width, c.height, FourCC(c.fourCC), c.mipMapCount, data), image),
                IMAGE_OK);
            EXPECT_EQ(image.format, chain ? (kind | IMAGE_HAS_MIPMAPS) : kind);
            EXPECT_EQ(Blocks(image, c.chainBytes), data);
        }
        if (chain) {
            const Bytes short1(data.begin(), data.end() - 1);
            OwnedImage image;
            ASSERT_EQ(
                Decode(MakeDDS(c.width, c.height, FourCC(c.fourCC), c.mipMapCount, short1), image),
                IMAGE_OK);
            EXPECT_EQ(image.format, c.heldLevels > 1 ? kind | c.heldLevels << 24 : kind);
            EXPECT_EQ(Blocks(image, c.heldBytes),
                      Bytes(data.begin(), data.begin() + static_cast<long>(c.heldBytes)));
        }
        const Bytes shortLevel(data.begin(), data.begin() + static_cast<long>(c.levelBytes) - 1);
        OwnedImage image;
        EXPECT_EQ(
            Decode(MakeDDS(c.width, c.height, FourCC(c.fourCC), c.mipMapCount, shortLevel), image),
            IMAGE_DECODE_FAILED);
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(ReadDDS, ReadsTheFirstFaceOfACubeMap) {
    // 5 x 5 DXT1 with 3 levels per face: 32 + 8 + 8 bytes, six faces.
    const Bytes data = Pattern(6 * 48, 11);
    OwnedImage image;
    ASSERT_EQ(Decode(MakeDDS(5, 5, FourCC("DXT1"), 3, data, true), image), IMAGE_OK);
    EXPECT_EQ(image.format, 0x80000001u);
    EXPECT_EQ(Blocks(image, 48), Bytes(data.begin(), data.begin() + 48));
}

TEST(ReadDDS, EveryPrefixFailsCleanlyOrGivesTheWholeLevelsItHolds) {
    const Bytes data = Pattern(112, 4);  // 8 x 8 DXT5: 64 + 16 + 16 + 16
    const Bytes file = MakeDDS(8, 8, FourCC("DXT5"), 4, data);
    for (std::size_t n = 0; n <= file.size(); ++n) {
        const Bytes prefix(file.begin(), file.begin() + static_cast<long>(n));
        OwnedImage image;
        const int result = Decode(prefix, image);
        SCOPED_TRACE(std::to_string(n) + " bytes");
        if (n < 4) {
            EXPECT_EQ(result, IMAGE_UNSUPPORTED);
        } else if (n < 128 + 64) {
            EXPECT_EQ(result, IMAGE_DECODE_FAILED);
        } else {
            ASSERT_EQ(result, IMAGE_OK);
            const std::size_t levels = 1 + (n - 128 - 64) / 16;  // then 16 bytes a level
            EXPECT_EQ(image.format, levels == 4 ? 0x80000003u
                                    : levels > 1 ? 0x00000003u | levels << 24
                                                 : 0x00000003u);
        }
        if (result != IMAGE_OK) {
            EXPECT_EQ(image.pixels, nullptr);
        }
    }
}

TEST(ReadDDS, RefusesBadHeaders) {
    const Bytes block = Pattern(16);
    auto withByte = [](Bytes file, std::size_t at, std::uint8_t value) {
        file[at] = value;
        return file;
    };
    const Bytes good = MakeDDS(4, 4, FourCC("DXT5"), 1, block);
    struct Case {
        const char* name;
        Bytes file;
        int result;
        bool fieldsWritten;  // width, height and components are written before the FourCC check
    };
    const Case cases[] = {
        {"signature DDS with a byte other than a blank", withByte(good, 3, 'X'), IMAGE_UNSUPPORTED,
         false},
        {"lower-case signature", withByte(good, 0, 'd'), IMAGE_UNSUPPORTED, false},
        {"DXT2", MakeDDS(4, 4, FourCC("DXT2"), 1, block), IMAGE_UNSUPPORTED, true},
        {"DXT4", MakeDDS(4, 4, FourCC("DXT4"), 1, block), IMAGE_UNSUPPORTED, true},
        {"DX10", MakeDDS(4, 4, FourCC("DX10"), 1, Pattern(36)), IMAGE_UNSUPPORTED, true},
        {"dxt1 in lower case", MakeDDS(4, 4, FourCC("dxt1"), 1, block), IMAGE_UNSUPPORTED, true},
        {"header cut short", Bytes(good.begin(), good.begin() + 100), IMAGE_DECODE_FAILED, false},
        {"width 0", MakeDDS(0, 4, FourCC("DXT1"), 1, block), IMAGE_DECODE_FAILED, true},
        {"height 0", MakeDDS(4, 0, FourCC("DXT1"), 1, block), IMAGE_DECODE_FAILED, true},
        {"sides of 2^32 - 1", MakeDDS(0xFFFFFFFFu, 0xFFFFFFFFu, FourCC("DXT5"), 33, block),
         IMAGE_UNSUPPORTED, true},
        {"width above the limit", MakeDDS(16385, 4, FourCC("DXT1"), 1, block), IMAGE_UNSUPPORTED,
         true},
        {"16384 x 16384 with one block of data", MakeDDS(16384, 16384, FourCC("DXT1"), 15, block),
         IMAGE_DECODE_FAILED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedImage image;
        EXPECT_EQ(Decode(c.file, image), c.result);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.format, 0xDEADBEEFu) << "format is not written on failure";
        EXPECT_EQ(image.width != 0xDEADBEEFu, c.fieldsWritten);
    }
}

TEST(ReadDDS, SurvivesRandomHeaders) {
    std::mt19937 random(7);
    const char* kinds[] = {"DXT1", "DXT3", "DXT5"};
    for (int round = 0; round < 3000; ++round) {
        // Small random sides, counts and lengths around the sizes they need.
        const std::uint32_t w = 1 + random() % 70, h = 1 + random() % 70;
        const std::size_t dataBytes = random() % 3000;
        const Bytes file =
            MakeDDS(w, h, FourCC(kinds[random() % 3]), random() % 12, Pattern(dataBytes));
        OwnedImage image;
        if (Decode(file, image) == IMAGE_OK) {
            const std::size_t blockBytes = ImageKind(image.format) == IMAGE_DXT1 ? 8 : 16;
            std::size_t need = 0;
            std::uint32_t lw = w, lh = h;
            const std::uint32_t partial = image.format >> 24 & 0x7F;
            const std::uint32_t levels = (image.format & IMAGE_HAS_MIPMAPS) != 0 ? 99
                                         : partial > 1                         ? partial
                                                                               : 1;
            for (std::uint32_t level = 1;; ++level) {
                need += ((lw + 3) / 4) * ((lh + 3) / 4) * blockBytes;
                if (level == levels || (lw == 1 && lh == 1)) break;
                lw = lw > 1 ? lw / 2 : 1;
                lh = lh > 1 ? lh / 2 : 1;
            }
            ASSERT_LE(need, dataBytes);
            EXPECT_EQ(Blocks(image, need),
                      Bytes(file.begin() + 128, file.begin() + 128 + static_cast<long>(need)));
        } else {
            ASSERT_EQ(image.pixels, nullptr);
        }
    }
}

TEST(ReadDDS, RefusesImagesBeyondTheLimitsAndReadsFiles) {
    const Bytes data = Pattern(112);
    const Bytes file = MakeDDS(8, 8, FourCC("DXT5"), 4, data);
    {
        OwnedImage image;
        EXPECT_EQ(Decode(file, image, {7, 1000}), IMAGE_UNSUPPORTED);
    }
    {
        OwnedImage image;  // the chain does not fit the limit, its first three levels do
        ASSERT_EQ(Decode(file, image, {8, 100}), IMAGE_OK);
        EXPECT_EQ(image.format, IMAGE_DXT5 | 3u << 24);
    }
    {
        OwnedImage image;
        EXPECT_EQ(Decode(file, image, {8, 63}), IMAGE_UNSUPPORTED);
    }
    readtest::TempDir dir;
    ASSERT_TRUE(readtest::WriteFile(dir.File("a.dds"), file));
    OwnedImage image;
    ASSERT_EQ(ReadDDS(dir.File("a.dds").c_str(), image.pixels, image.width, image.height,
                      image.components, image.format),
              IMAGE_OK);
    EXPECT_EQ(Blocks(image, 112), data);
    OwnedImage missing;
    EXPECT_EQ(ReadDDS(dir.File("none.dds").c_str(), missing.pixels, missing.width, missing.height,
                      missing.components, missing.format),
              IMAGE_CANNOT_OPEN);
    EXPECT_EQ(missing.width, 0xDEADBEEFu);
}

}  // namespace
