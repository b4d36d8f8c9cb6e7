// ReadDDS beyond the three DXT FourCCs, on tiny hand-made files: each mask layout with texels
// worked out by hand, the DX10 header (BC1-BC3 twins of DXT files, the plain formats), BC4 and BC5
// blocks against hand-computed texels, chains of plain data held whole or in part, the name imgtool
// prints, and each refusal with its reason.
#include <gtest/gtest.h>

#include <string>

#include "image/dds_format.h"
#include "image/failure_reason.h"
#include "image/readers.h"
#include "tests/image/test_dds_support.h"
#include "tests/image/test_read_support.h"

namespace {

using ddstest::Bytes;
using ddstest::DdsFile;
using readtest::OwnedImage;
namespace f = ddstest;

int Decode(const DdsFile& file, OwnedImage& image) {
    const Bytes bytes = file.Encode();
    ClearImageFailureReason();
    return ReadDDSBytes(bytes.data(), bytes.size(), image.pixels, image.width, image.height,
                        image.components, image.format);
}

// The name imgtool info prints for the file.
std::string Describe(const DdsFile& file) {
    readtest::TempDir dir;
    const std::string path = dir.File("a.dds");
    if (!readtest::WriteFile(path, file.Encode())) return "(not written)";
    char text[96];
    DescribeDdsFile(path.c_str(), text, sizeof text);
    return text;
}

// Two pixels of each layout, and what they must give (channels widened as v x 255 / max,
// rounded; a colour without a mask 0, alpha without a mask 255).
TEST(ReadDDSFormats, EachMaskLayoutGivesItsTexels) {
    struct Case {
        const char* name;  // as imgtool names it
        DdsFile file;
        Bytes twoPixels;
        std::int32_t components;
        Bytes expected;
    };
    const Case cases[] = {
        {"uncompressed B5G6R5", DdsFile::Masked(f::RGB, 16, 0xF800, 0x07E0, 0x001F, 0),
         {0x00, 0xF8, 0x21, 0x08}, 3, {255, 0, 0, 8, 4, 8}},
        {"uncompressed B5G5R5A1",
         DdsFile::Masked(f::RGB | f::ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000),
         {0x1F, 0xC0, 0xFF, 0x7F}, 4, {132, 0, 255, 255, 255, 255, 255, 0}},
        {"uncompressed B4G4R4A4",
         DdsFile::Masked(f::RGB | f::ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000),
         {0x34, 0x12, 0x0F, 0xF0}, 4, {34, 51, 68, 17, 0, 0, 255, 255}},
        {"uncompressed B8G8R8", DdsFile::Masked(f::RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0),
         {1, 2, 3, 4, 5, 6}, 3, {3, 2, 1, 6, 5, 4}},
        {"uncompressed R8G8B8", DdsFile::Masked(f::RGB, 24, 0xFF, 0xFF00, 0xFF0000, 0),
         {1, 2, 3, 4, 5, 6}, 3, {1, 2, 3, 4, 5, 6}},
        {"uncompressed B8G8R8A8",
         DdsFile::Masked(f::RGB | f::ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
         {1, 2, 3, 4, 5, 6, 7, 8}, 4, {3, 2, 1, 4, 7, 6, 5, 8}},
        {"uncompressed R8G8B8A8",
         DdsFile::Masked(f::RGB | f::ALPHAPIXELS, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000),
         {1, 2, 3, 4, 5, 6, 7, 8}, 4, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"uncompressed B8G8R8X8", DdsFile::Masked(f::RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0),
         {1, 2, 3, 4, 5, 6, 7, 8}, 3, {3, 2, 1, 7, 6, 5}},
        // An alpha mask without DDPF_ALPHAPIXELS is not alpha.
        {"uncompressed B8G8R8X8", DdsFile::Masked(f::RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
         {1, 2, 3, 4, 5, 6, 7, 8}, 3, {3, 2, 1, 7, 6, 5}},
        {"uncompressed L8", DdsFile::Masked(f::LUMINANCE, 8, 0xFF, 0, 0, 0), {7, 200}, 1,
         {7, 200}},
        {"uncompressed L8A8", DdsFile::Masked(f::LUMINANCE | f::ALPHAPIXELS, 16, 0xFF, 0, 0, 0xFF00),
         {7, 9, 200, 0}, 4, {7, 7, 7, 9, 200, 200, 200, 0}},
        {"uncompressed A8", DdsFile::Masked(f::ALPHA, 8, 0, 0, 0, 0xFF), {9, 255}, 4,
         {0, 0, 0, 9, 0, 0, 0, 255}},
        {"uncompressed X4L4", DdsFile::Masked(f::LUMINANCE, 8, 0xF0, 0, 0, 0), {0x10, 0xF5}, 1,
         {17, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DdsFile file = c.file;
        file.Size(2, 1).Data(c.twoPixels);
        OwnedImage image;
        ASSERT_EQ(Decode(file, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.width, 2u);
        EXPECT_EQ(image.height, 1u);
        EXPECT_EQ(image.components, c.components);
        EXPECT_EQ(image.format, IMAGE_PLAIN);
        EXPECT_EQ(image.Plain(), c.expected);
        EXPECT_EQ(Describe(file), c.name);
    }
}

// The DX10 BC formats deliver exactly what their DXT twins deliver; the plain DXGI formats are
// their mask layouts.
TEST(ReadDDSFormats, TheDx10HeaderGivesTheSameImagesAsTheOldOne) {
    const Bytes chain = readtest::Pattern(32 + 8 + 8 + 8, 3);  // 8 x 8 DXT1: 4 levels
    const Bytes chain16 = readtest::Pattern(64 + 16 + 16 + 16, 4);
    struct Twin {
        std::uint32_t dxgi;
        const char (&fourCC)[5];
        const Bytes& data;
        const char* name;
    };
    const Twin twins[] = {
        {70, "DXT1", chain, "DX10 BC1_TYPELESS, 4 levels"},
        {71, "DXT1", chain, "DX10 BC1_UNORM, 4 levels"},
        {72, "DXT1", chain, "DX10 BC1_UNORM_SRGB, 4 levels"},
        {74, "DXT3", chain16, "DX10 BC2_UNORM, 4 levels"},
        {75, "DXT3", chain16, "DX10 BC2_UNORM_SRGB, 4 levels"},
        {77, "DXT5", chain16, "DX10 BC3_UNORM, 4 levels"},
        {78, "DXT5", chain16, "DX10 BC3_UNORM_SRGB, 4 levels"},
    };
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        OwnedImage ours, twin;
        const DdsFile dx10 = DdsFile::Dx10(t.dxgi).Size(8, 8, 4).Data(t.data);
        const DdsFile oldTwin = DdsFile::FourCC(t.fourCC).Size(8, 8, 4).Data(t.data);
        ASSERT_EQ(Decode(dx10, ours), IMAGE_OK) << ImageFailureReason();
        ASSERT_EQ(Decode(oldTwin, twin), IMAGE_OK);
        EXPECT_EQ(ours.components, twin.components);
        EXPECT_EQ(ours.format, twin.format);
        EXPECT_EQ(ours.format & IMAGE_HAS_MIPMAPS, IMAGE_HAS_MIPMAPS);
        EXPECT_EQ(Bytes(ours.pixels, ours.pixels + t.data.size()), t.data);
        EXPECT_EQ(Describe(dx10), t.name);
    }

    struct Plain {
        std::uint32_t dxgi;
        Bytes twoPixels;
        std::int32_t components;
        Bytes expected;
    };
    const Plain plains[] = {
        {28, {1, 2, 3, 4, 5, 6, 7, 8}, 4, {1, 2, 3, 4, 5, 6, 7, 8}},  // R8G8B8A8_UNORM
        {29, {1, 2, 3, 4, 5, 6, 7, 8}, 4, {1, 2, 3, 4, 5, 6, 7, 8}},  // ..._SRGB, as stored
        {87, {1, 2, 3, 4, 5, 6, 7, 8}, 4, {3, 2, 1, 4, 7, 6, 5, 8}},  // B8G8R8A8_UNORM
        {91, {1, 2, 3, 4, 5, 6, 7, 8}, 4, {3, 2, 1, 4, 7, 6, 5, 8}},  // B8G8R8A8_UNORM_SRGB
        {88, {1, 2, 3, 4, 5, 6, 7, 8}, 3, {3, 2, 1, 7, 6, 5}},        // B8G8R8X8_UNORM
        {85, {0x00, 0xF8, 0x21, 0x08}, 3, {255, 0, 0, 8, 4, 8}},      // B5G6R5_UNORM
        {61, {7, 200}, 1, {7, 200}},                                  // R8_UNORM
        {65, {9, 255}, 4, {0, 0, 0, 9, 0, 0, 0, 255}},                // A8_UNORM
    };
    for (const Plain& p : plains) {
        SCOPED_TRACE("DXGI format " + std::to_string(p.dxgi));
        OwnedImage image;
        ASSERT_EQ(Decode(DdsFile::Dx10(p.dxgi).Size(2, 1).Data(p.twoPixels), image), IMAGE_OK);
        EXPECT_EQ(image.components, p.components);
        EXPECT_EQ(image.format, IMAGE_PLAIN);
        EXPECT_EQ(image.Plain(), p.expected);
    }
}

// value0 > value1: eight values, ((8 - i) v0 + (i - 1) v1) / 7 rounded; else six and then 0, 255.
// 200, 100: 200 100 186 171 157 143 129 114. 50, 150: 50 150 70 90 110 130 0 255.
TEST(ReadDDSFormats, Bc4AndBc5BlocksGiveTheHandComputedTexels) {
    const std::uint8_t ramp[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
    const Bytes eight = ddstest::ChannelBlock(200, 100, ramp);
    const Bytes six = ddstest::ChannelBlock(50, 150, ramp);
    const Bytes eightValues = {200, 100, 186, 171, 157, 143, 129, 114,
                               114, 129, 143, 157, 171, 186, 100, 200};
    const Bytes sixValues = {50, 150, 70, 90, 110, 130, 0, 255, 255, 0, 130, 110, 90, 70, 150, 50};

    for (const DdsFile& file : {DdsFile::FourCC("ATI1"), DdsFile::FourCC("BC4U"),
                                DdsFile::Dx10(80)}) {
        for (const auto& [block, values] : {std::pair{eight, eightValues}, {six, sixValues}}) {
            OwnedImage image;
            ASSERT_EQ(Decode(DdsFile(file).Size(4, 4).Data(block), image), IMAGE_OK)
                << ImageFailureReason();
            EXPECT_EQ(image.components, 1);
            EXPECT_EQ(image.format, IMAGE_PLAIN);
            EXPECT_EQ(image.Plain(), values);
        }
    }
    Bytes rg;  // BC5: red from the first block, green from the second, blue 0
    for (int n = 0; n < 16; ++n) {
        rg.insert(rg.end(), {eightValues[std::size_t(n)], sixValues[std::size_t(n)], 0});
    }
    Bytes bc5 = eight;
    bc5.insert(bc5.end(), six.begin(), six.end());
    for (const DdsFile& file : {DdsFile::FourCC("ATI2").Size(4, 4).Data(bc5),
                                DdsFile::FourCC("BC5U").Size(4, 4).Data(bc5),
                                DdsFile::Dx10(83).Size(4, 4).Data(bc5)}) {
        OwnedImage image;
        ASSERT_EQ(Decode(file, image), IMAGE_OK) << ImageFailureReason();
        EXPECT_EQ(image.components, 3);
        EXPECT_EQ(image.Plain(), rg);
    }
    {
        // A 2 x 3 level takes the block's top-left 2 x 3 texels.
        OwnedImage image;
        ASSERT_EQ(Decode(DdsFile::Dx10(80).Size(2, 3).Data(eight), image), IMAGE_OK);
        EXPECT_EQ(image.Plain(), (Bytes{200, 100, 157, 143, 114, 129}));
    }
    {
        // A BC4 chain: 4 x 4, 2 x 2 and 1 x 1, one block each, decoded level after level.
        Bytes blocks = eight;
        blocks.insert(blocks.end(), six.begin(), six.end());
        blocks.insert(blocks.end(), eight.begin(), eight.end());
        OwnedImage image;
        ASSERT_EQ(Decode(DdsFile::FourCC("ATI1").Size(4, 4, 3).Data(blocks), image), IMAGE_OK);
        EXPECT_EQ(image.format, IMAGE_HAS_MIPMAPS);
        Bytes expected = eightValues;
        expected.insert(expected.end(), {50, 150, 110, 130, 200});
        EXPECT_EQ(Bytes(image.pixels, image.pixels + 21), expected);
    }
}

// A plain chain is kept whole when the file holds it, and as the levels it holds when it does
// not (never more than declared).
TEST(ReadDDSFormats, PlainChainsAreKeptWholeOrAsFarAsTheFileHoldsThem) {
    const DdsFile rgba =
        DdsFile::Masked(f::RGB | f::ALPHAPIXELS, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    const Bytes all = readtest::Pattern((16 + 4 + 1) * 4, 9);  // 4 x 4, 2 x 2, 1 x 1
    struct Case {
        const char* name;
        std::uint32_t mipMapCount;
        std::size_t fileBytes;
        std::uint32_t format;
        std::size_t deliveredBytes;
    };
    const Case cases[] = {
        {"whole chain", 3, 84, IMAGE_HAS_MIPMAPS, 84},
        {"whole chain whatever the count says", 2, 84, IMAGE_HAS_MIPMAPS, 84},
        {"last level missing", 3, 83, WithPartialLevels(IMAGE_PLAIN, 2), 80},
        {"count 2 of 3, file cut", 2, 83, WithPartialLevels(IMAGE_PLAIN, 2), 80},
        {"only level 0 whole", 3, 79, IMAGE_PLAIN, 64},
        {"one level declared", 1, 84, IMAGE_PLAIN, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DdsFile file = rgba;
        file.Size(4, 4, c.mipMapCount)
            .Data(Bytes(all.begin(), all.begin() + static_cast<long>(c.fileBytes)));
        OwnedImage image;
        ASSERT_EQ(Decode(file, image), IMAGE_OK);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(Bytes(image.pixels, image.pixels + c.deliveredBytes),
                  Bytes(all.begin(), all.begin() + static_cast<long>(c.deliveredBytes)));
    }
}

TEST(ReadDDSFormats, EveryRefusalSaysWhatItIs) {
    const Bytes block(16, 0);
    auto with = [](DdsFile file, auto change) {
        change(file);
        return file;
    };
    const DdsFile bc1 = DdsFile::Dx10(71).Data(Bytes(8, 0));
    struct Case {
        DdsFile file;
        int result;
        const char* reason;
    };
    const Case cases[] = {
        {DdsFile::Dx10(98).Data(block), IMAGE_UNSUPPORTED, "DX10 format 98 (BC7) is not supported"},
        {DdsFile::Dx10(99).Data(block), IMAGE_UNSUPPORTED, "DX10 format 99 (BC7) is not supported"},
        {DdsFile::Dx10(95).Data(block), IMAGE_UNSUPPORTED,
         "DX10 format 95 (BC6H) is not supported"},
        {DdsFile::Dx10(84).Data(block), IMAGE_UNSUPPORTED,
         "DX10 format 84 (BC5_SNORM) is not supported"},
        {DdsFile::Dx10(2).Data(block), IMAGE_UNSUPPORTED,
         "DX10 format 2 (R32G32B32A32_FLOAT) is not supported"},
        {DdsFile::Dx10(200).Data(block), IMAGE_UNSUPPORTED, "DX10 format 200 is not supported"},
        {with(bc1, [](DdsFile& d) { d.miscFlag = 0x4; }), IMAGE_UNSUPPORTED,
         "cube maps are read by TextureCube, not as one image"},
        {with(bc1, [](DdsFile& d) { d.dimension = 4; }), IMAGE_UNSUPPORTED,
         "volume textures are not supported"},
        {with(DdsFile::FourCC("DXT1").Data(Bytes(32, 0)),
              [](DdsFile& d) {
                  d.caps2 = 0x200000;
                  d.depth = 4;
              }),
         IMAGE_UNSUPPORTED, "volume textures are not supported"},
        {with(bc1, [](DdsFile& d) { d.dimension = 2; }), IMAGE_UNSUPPORTED,
         "1D textures are not supported"},
        {with(bc1, [](DdsFile& d) { d.arraySize = 6; }), IMAGE_UNSUPPORTED,
         "texture arrays (6 images) are not supported"},
        {DdsFile::FourCC("DXT2").Data(block), IMAGE_UNSUPPORTED,
         "FourCC \"DXT2\" (premultiplied alpha) is not supported"},
        {DdsFile::FourCC("BC4S").Data(block), IMAGE_UNSUPPORTED,
         "FourCC \"BC4S\" is not supported"},
        {with(DdsFile::FourCC("DXT1"), [](DdsFile& d) { d.fourCC = 113; }), IMAGE_UNSUPPORTED,
         "D3D format 113 (A16B16G16R16F) is not supported"},
        {DdsFile::Masked(f::RGB, 12, 0xF00, 0xF0, 0xF, 0), IMAGE_UNSUPPORTED,
         "uncompressed pixels of 12 bits are not supported"},
        {DdsFile::Masked(f::RGB, 24, 0xF0F000, 0xF00, 0xF, 0), IMAGE_UNSUPPORTED,
         "mask 0x00F0F000 is not contiguous"},
        {DdsFile::Masked(f::RGB, 16, 0xFF0000, 0xFF00, 0xFF, 0), IMAGE_UNSUPPORTED,
         "mask 0x00FF0000 reaches past the 16-bit pixel"},
        {DdsFile::Masked(f::RGB, 16, 0xFF00, 0x0FF0, 0xF, 0), IMAGE_UNSUPPORTED,
         "the pixel format's masks overlap"},
        {DdsFile::Masked(f::RGB, 32, 0, 0, 0, 0), IMAGE_UNSUPPORTED,
         "the pixel format has no masks"},
        {DdsFile::Masked(f::YUV, 16, 0, 0, 0, 0), IMAGE_UNSUPPORTED,
         "YUV pixels are not supported"},
        {DdsFile::Masked(f::BUMPDUDV, 16, 0xFF, 0xFF00, 0, 0), IMAGE_UNSUPPORTED,
         "bump du/dv pixels are not supported"},
        {DdsFile::Masked(0, 32, 0xFF, 0xFF00, 0xFF0000, 0), IMAGE_UNSUPPORTED,
         "the pixel format has neither a FourCC nor masks (flags 0x00000000)"},
        {DdsFile::Masked(f::RGB, 32, 0xFF, 0xFF00, 0xFF0000, 0).Size(2, 2).Data(Bytes(15, 0)),
         IMAGE_DECODE_FAILED, "the file holds 15 bytes of image data, level 0 needs 16"},
        {DdsFile::Masked(f::RGB, 32, 0xFF, 0xFF00, 0xFF0000, 0).Size(0, 2), IMAGE_DECODE_FAILED,
         "a side of 0 (0 x 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        OwnedImage image;
        EXPECT_EQ(Decode(c.file, image), c.result);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_STREQ(ImageFailureReason(), c.reason);
    }

    // Files cut inside a header, and files that are not DDS at all.
    const Bytes dx10 = bc1.Encode();
    const struct {
        Bytes bytes;
        int result;
        const char* reason;
    } cuts[] = {
        {Bytes(dx10.begin(), dx10.begin() + 140), IMAGE_DECODE_FAILED,
         "the DX10 header is cut short"},
        {Bytes(dx10.begin(), dx10.begin() + 100), IMAGE_DECODE_FAILED, "the header is cut short"},
        {Bytes{'D', 'D', 'S', 'X'}, IMAGE_UNSUPPORTED,
         "not a DDS file (it does not start with \"DDS \")"},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.reason);
        OwnedImage image;
        ClearImageFailureReason();
        EXPECT_EQ(ReadDDSBytes(c.bytes.data(), c.bytes.size(), image.pixels, image.width,
                               image.height, image.components, image.format),
                  c.result);
        EXPECT_STREQ(ImageFailureReason(), c.reason);
    }
}

}  // namespace
