// UploadTexture and BuildMipmaps on the recording GL: the calls each kind of image leads to
// (levels, sizes, internal and pixel formats, GL_UNPACK_ALIGNMENT, the bytes each level hands GL),
// the power-of-two rounding, S3TC to a driver that takes it and decoded for one that does not (or
// whose entry point is missing), and the images that upload nothing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl/extensions.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/resize.h"
#include "image/upload.h"
#include "platform/fake/fake_platform.h"
#include "tests/image/test_dxt_support.h"
#include "tests/support/recording_gl.h"

using dxttest::Bytes;

namespace {

// Both names have to be present: the driver table of ADxt1ChainIsDecodedForADriverWithoutS3TC
// shows that either one alone still leads to decoding.
const char* const kS3TC = "GL_ARB_texture_compression GL_EXT_texture_compression_s3tc";

// Extension state and recorded calls live outside the fixture object, so SetUp clears them before
// a test starts. The starting driver advertises no extensions; a test that wants S3TC calls
// Driver(kS3TC), and may switch drivers several times in its body.
class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        recgl::Reset();
        ResetExtensionsForTesting();
        // The resolver goes in before Driver(""), because Driver runs InitExtensions, and entry
        // points looked up from then on should come from the recording GL.
        fake::SetProcResolver(recgl::GetProcAddress);
        Driver("");
    }
    // What InitExtensions found would otherwise outlast this test and reach the next one in the
    // same process.
    void TearDown() override { ResetExtensionsForTesting(); }

    // Plays a driver with the given extension string. The order matters: old results are dropped,
    // the string is put in place, and then InitExtensions runs against it. Textures uploaded
    // afterwards see the new driver, while calls recorded earlier stay in the log.
    static void Driver(const char* extensions) {
        ResetExtensionsForTesting();
        recgl::SetString(GL_EXTENSIONS, extensions);
        InitExtensions(nullptr);
    }
};

// An image held the way a texture object holds it, with its upload state.
struct Texture {
    // Owned by this struct and taken from malloc, to match the free in the destructor.
    // UploadTexture works on these fields directly: tests read width, height, format and
    // internalFormat after an upload to see what it changed.
    unsigned char* pixels;
    std::uint32_t width, height;
    std::int32_t components;
    std::uint32_t format;
    // For a plain image this is the internal format GL receives. For a compressed one the upload
    // replaces it, for example with GL_RGB5 when DXT1 is decoded.
    GLenum internalFormat = GL_RGB8;
    // A mipmapping filter by default, so a plain 4 x 4 image would lead to three uploads. Tests
    // that expect a single glTexImage2D call set GL_LINEAR first.
    GLenum minFilter = GL_LINEAR_MIPMAP_LINEAR;
    std::uint32_t flags = 0;
    Texture(const Bytes& data, std::uint32_t w, std::uint32_t h, std::int32_t c,
            std::uint32_t f = IMAGE_PLAIN)
        : pixels(dxttest::MallocCopy(data)), width(w), height(h), components(c), format(f) {}
    // Frees whatever the pointer names at the end, and accepts null, which the null-image case of
    // ImagesItCannotUploadLeadToNoCall relies on.
    ~Texture() { std::free(pixels); }
    // A copy would hold the same pointer, and the buffer would be freed twice.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // Returns the recorder position from just before the upload, so that CallsTo and CallsSince
    // can pick out the calls of this upload alone. The result can be passed straight to them,
    // since an argument is evaluated before the function it is passed to runs.
    std::size_t Upload(GLenum target = GL_TEXTURE_2D) {
        const std::size_t mark = recgl::Mark();
        UploadTexture(target, pixels, width, height, components, format, internalFormat, minFilter,
                      flags);
        return mark;
    }
};

// The arguments expected of one glTexImage2D call. Border and data type are left out because
// ExpectTexImage checks them against fixed values.
struct Level {
    GLenum target;
    int level;
    GLenum internalFormat;
    int width, height;
    GLenum format;  // pixel format (plain) or 0 (compressed: checked through the size instead)
};

// glTexImage2D has nine parameters: the recorder keeps the eight numeric ones in args and the
// pixels apart in data, which callers compare themselves.
void ExpectTexImage(const recgl::Call& call, const Level& l) {
    // Guards the indexing below. A fatal failure here leaves this helper but not the test that
    // called it.
    ASSERT_EQ(call.args.size(), 8u);
    EXPECT_EQ(call.args[0], l.target);
    EXPECT_EQ(call.args[1], l.level);
    EXPECT_EQ(call.args[2], l.internalFormat);
    EXPECT_EQ(call.args[3], l.width) << "level " << l.level;
    EXPECT_EQ(call.args[4], l.height) << "level " << l.level;
    EXPECT_EQ(call.args[5], 0);
    EXPECT_EQ(call.args[6], l.format);
    EXPECT_EQ(call.args[7], GL_UNSIGNED_BYTE);
}

// Reads the state back from GL instead of looking for a call, which shows the value still in force
// after the upload returns.
GLint UnpackAlignment() {
    GLint value = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    return value;
}

// --- Plain images ---------------------------------------------------------------------------

TEST_F(UploadTest, AMipmappedFilterGivesEveryLevelFromTheBoxFilter) {
    // A side of 256 gives nine levels: 256, 128, 64, 32, 16, 8, 4, 2 and 1.
    const Bytes image = dxttest::RandomBytes(256 * 256 * 3, 1);
    // The second target is a cube map face. Its value has to reach GL unchanged at all nine
    // levels.
    for (GLenum target : {GLenum(GL_TEXTURE_2D), GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3)}) {
        Texture t(image, 256, 256, 3);
        const std::size_t mark = t.Upload(target);
        const std::vector<std::string> names = recgl::NamesSince(mark);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "glPixelStorei");  // before any upload
        // With three bytes per pixel, the rows of the 2 x 2 and 1 x 1 levels take 6 and 3 bytes.
        // Under GL's default alignment of 4, GL would expect padding after them and read the wrong
        // bytes.
        EXPECT_EQ(recgl::CallsTo("glPixelStorei", mark).front().args,
                  (std::vector<double>{GL_UNPACK_ALIGNMENT, 1}));
        const std::vector<recgl::Call> levels = recgl::CallsTo("glTexImage2D", mark);
        ASSERT_EQ(levels.size(), 9u);
        // Holds the level the next call should carry. Each level is filtered from the one before
        // it, not from level 0, so rounding adds up here just as it must in the upload.
        Bytes expected = image;
        for (int i = 0; i < 9; ++i) {
            ExpectTexImage(levels[i], {target, i, GL_RGB8, 256 >> i, 256 >> i, GL_RGB});
            EXPECT_EQ(levels[i].data, expected) << "level " << i;
            // On the last pass this works out one more level from the 1 x 1 image, and nothing
            // compares it.
            Bytes next(std::size_t(MipLevelSide(256 >> i)) * MipLevelSide(256 >> i) * 3);
            DownsampleImage(next.data(), expected.data(), 256 >> i, 256 >> i, 3, 0);
            expected = next;
        }
        EXPECT_EQ(UnpackAlignment(), 1);  // left in place
    }
}

TEST_F(UploadTest, OnlyNearestAndLinearUploadLevelZeroAlone) {
    const struct {
        GLenum filter;
        std::size_t levels;
    } cases[] = {{GL_LINEAR, 1},
                 {GL_NEAREST, 1},
                 {GL_NEAREST_MIPMAP_NEAREST, 9},
                 {GL_LINEAR_MIPMAP_NEAREST, 9},
                 {GL_LINEAR_MIPMAP_LINEAR, 9}};
    for (const auto& c : cases) {
        // The sides are powers of two already, so no resize takes place and the number of calls
        // depends on the filter alone.
        Texture t(Bytes(256 * 256 * 3, 7), 256, 256, 3);
        t.minFilter = c.filter;
        EXPECT_EQ(recgl::CallsTo("glTexImage2D", t.Upload()).size(), c.levels)
            << "filter " << c.filter;
    }
}

// The internal format stays the caller's GL_RGB8 in all four cases; the component count decides
// the pixel format alone. Two components mean GL_DUDV_ATI, not a luminance and alpha pair.
TEST_F(UploadTest, PixelFormatFollowsTheComponents) {
    const struct {
        std::int32_t components;
        GLenum format;
    } cases[] = {{1, GL_LUMINANCE}, {2, GL_DUDV_ATI}, {3, GL_RGB}, {4, GL_RGBA}};
    for (const auto& c : cases) {
        Texture t(Bytes(std::size_t(4) * 4 * c.components, 9), 4, 4, c.components);
        t.minFilter = GL_LINEAR;
        const auto calls = recgl::CallsTo("glTexImage2D", t.Upload());
        ASSERT_EQ(calls.size(), 1u);
        ExpectTexImage(calls[0], {GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, c.format});
    }
}

TEST(NearestPowerOfTwo, RoundsHalfwayUp) {
    // Halfway values go up: 3 lies between 2 and 4 and gives 4, 6 gives 8, and 768 gives 1024.
    // Otherwise the closer power wins: 5 is 1 away from 4 and 3 away from 8, and 640 is 128 away
    // from 512 and 384 away from 1024. Zero stays zero.
    const std::uint32_t cases[][2] = {{0, 0},
                                      {1, 1},
                                      {2, 2},
                                      {3, 4},
                                      {5, 4},
                                      {6, 8},
                                      {480, 512},
                                      {640, 512},
                                      {768, 1024},
                                      {300, 256},
                                      {1u << 31, 1u << 31},
                                      {0x80000001u, 1u << 31},
                                      {0xC0000000u, 0}};  // would round to 2^32
    for (const auto& c : cases) EXPECT_EQ(NearestPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST_F(UploadTest, SidesAreResizedToTheNearestPowersOfTwo) {
    // The two sides are rounded separately, so one may shrink while the other grows: 640 x 480
    // becomes 512 x 512, and 5 x 6 becomes 4 x 8.
    const struct {
        std::uint32_t w, h, newW, newH;
    } cases[] = {{640, 480, 512, 512}, {768, 300, 1024, 256}, {3, 1, 4, 1}, {5, 6, 4, 8}};
    for (const auto& c : cases) {
        const Bytes image = dxttest::RandomBytes(std::size_t(c.w) * c.h * 3, c.w);
        Texture t(image, c.w, c.h, 3);
        t.minFilter = GL_LINEAR;
        const auto calls = recgl::CallsTo("glTexImage2D", t.Upload());
        // The new sides are written back to the texture, not just passed to GL.
        EXPECT_EQ(t.width, c.newW);
        EXPECT_EQ(t.height, c.newH);
        ASSERT_EQ(calls.size(), 1u);
        ExpectTexImage(calls[0], {GL_TEXTURE_2D, 0, GL_RGB8, int(c.newW), int(c.newH), GL_RGB});
        // The bytes are the bilinear resize of the image.
        Texture expected(image, c.w, c.h, 3);
        // ResizeImage updates the pointer and sides it is given, so afterwards expected.pixels
        // holds newW x newH pixels and can be read at that size.
        ASSERT_EQ(ResizeImage(expected.pixels, expected.width, expected.height, expected.components,
                              c.newW, c.newH, RESIZE_BILINEAR),
                  IMAGE_OK);
        EXPECT_EQ(calls[0].data,
                  Bytes(expected.pixels, expected.pixels + std::size_t(c.newW) * c.newH * 3));
    }
}

TEST_F(UploadTest, NormalMapsGetRenormalisedLevels) {
    // The four pixels average to 191, 191, 127. Taken as a vector around 127.5, that is about
    // 0.50, 0.50, -0.004, well short of length 1. Stretched to unit length and mapped back it is
    // about 217.7, 217.7, 126.8, which cut down to whole bytes gives 217, 217, 126.
    const Bytes image = {255, 127, 127, 127, 255, 127, 255, 127, 127, 127, 255, 127};
    for (bool normal : {true, false}) {
        Texture t(image, 2, 2, 3);
        t.flags = normal ? MIP_NORMAL_MAP : 0;
        const auto calls = recgl::CallsTo("glTexImage2D", t.Upload());
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].data, normal ? (Bytes{217, 217, 126}) : (Bytes{191, 191, 127}));
    }
}

// A plain chain (as software decoding leaves it) is uploaded level by level from the buffer,
// whatever the filter. Resizing keeps level 0 alone, so the chain bit is dropped with it.
TEST_F(UploadTest, APlainChainComesFromTheBufferUnlessItIsResized) {
    const Bytes chain = dxttest::RandomBytes(MipChainSize(4, 2, 3), 5);
    {
        // GL_LINEAR would send one level of an image without the chain bit, so three calls show
        // that the chain decides here.
        Texture t(chain, 4, 2, 3, IMAGE_HAS_MIPMAPS);
        t.minFilter = GL_LINEAR;
        const auto calls = recgl::CallsTo("glTexImage2D", t.Upload());
        ASSERT_EQ(calls.size(), 3u);
        // Byte offsets of the tightly packed levels: 4 x 2 x 3 = 24, then 2 x 1 x 3 = 6, then 1 x
        // 1 x 3 = 3, ending at 33.
        const std::size_t offsets[] = {0, 24, 30, 33};
        for (int i = 0; i < 3; ++i) {
            // The height needs the lower limit of 1, since 2 >> 2 is 0 while the last level is 1 x
            // 1.
            ExpectTexImage(calls[i],
                           {GL_TEXTURE_2D, i, GL_RGB8, 4 >> i, std::max(1, 2 >> i), GL_RGB});
            EXPECT_EQ(calls[i].data,
                      Bytes(chain.begin() + offsets[i], chain.begin() + offsets[i + 1]));
        }
    }
    {
        // A width of 3 rounds up to 4, which forces the resize; the height of 2 already fits.
        Texture t(dxttest::RandomBytes(MipChainSize(3, 2, 3), 6), 3, 2, 3, IMAGE_HAS_MIPMAPS);
        const auto calls = recgl::CallsTo("glTexImage2D", t.Upload());
        EXPECT_EQ(t.format, IMAGE_PLAIN);
        ASSERT_EQ(calls.size(), 3u);  // 4 x 2 from the box filter: 4 x 2, 2 x 1, 1 x 1
        Bytes level1(2 * 3);
        // Filtered from the level 0 that GL received, so this check holds whatever the resize
        // produced and proves that level 1 did not come from the old chain.
        DownsampleImage(level1.data(), calls[0].data.data(), 4, 2, 3, 0);
        EXPECT_EQ(calls[1].data, level1);
    }
}

TEST_F(UploadTest, ImagesItCannotUploadLeadToNoCall) {
    const struct {
        const char* what;
        std::uint32_t w, h;
        std::int32_t components;
        std::uint32_t format;
    } cases[] = {{"kind above DXT5", 4, 4, 4, 4},
                 {"kind above DXT5 with a chain", 4, 4, 4, 7 | IMAGE_HAS_MIPMAPS},
                 {"no components", 4, 4, 0, IMAGE_PLAIN},
                 {"five components", 4, 4, 5, IMAGE_PLAIN},
                 {"zero width", 0, 4, 3, IMAGE_PLAIN},
                 {"zero height DXT1", 4, 0, 3, IMAGE_DXT1}};
    // With S3TC on offer, the compressed cases are turned down because of the image itself and not
    // because the driver lacks support.
    Driver(kS3TC);
    for (const auto& c : cases) {
        Texture t(Bytes(256, 1), c.w, c.h, c.components, c.format);
        // Looks at calls of any name, so even glPixelStorei must not have been issued for a
        // refused image.
        EXPECT_TRUE(recgl::CallsSince(t.Upload()).empty()) << c.what;
        EXPECT_EQ(t.format, c.format) << c.what;
    }
    Texture none(Bytes(), 4, 4, 3);
    std::free(none.pixels);
    // Cleared after the free by hand, or the destructor would free the same block again.
    none.pixels = nullptr;
    EXPECT_TRUE(recgl::CallsSince(none.Upload()).empty());
}

TEST_F(UploadTest, BuildMipmapsRefusesUnusableImages) {
    const Bytes image(16, 3);
    std::size_t mark = recgl::Mark();
    EXPECT_FALSE(BuildMipmaps(GL_TEXTURE_2D, nullptr, 4, 4, GL_RGB8, GL_LUMINANCE, 1, 0));
    EXPECT_FALSE(BuildMipmaps(GL_TEXTURE_2D, image.data(), 0, 4, GL_RGB8, GL_LUMINANCE, 1, 0));
    EXPECT_TRUE(recgl::CallsSince(mark).empty());
    mark = recgl::Mark();
    // The smallest usable image: 1 x 1 is already the last level, so the chain is that single
    // upload.
    EXPECT_TRUE(BuildMipmaps(GL_TEXTURE_2D, image.data(), 1, 1, GL_RGB8, GL_LUMINANCE, 1, 0));
    EXPECT_EQ(recgl::CallsTo("glTexImage2D", mark).size(), 1u);
}

// --- Compressed images ----------------------------------------------------------------------

// A 16 x 8 DXT1 chain of random blocks: levels 16 x 8, 8 x 4, 4 x 2, 2 x 1, 1 x 1.
Bytes Dxt1Chain() { return dxttest::RandomBytes(dxttest::ChainBytes(16, 8, IMAGE_DXT1), 21); }
// Each side halves until it reaches 1 and then stays there, which is why 4 x 2 is followed by 2 x
// 1 and 1 x 1.
const int kChainSides[5][2] = {{16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}};

TEST_F(UploadTest, ADxt1ChainGoesToADriverWithS3TCLevelByLevel) {
    Driver(kS3TC);
    const Bytes chain = Dxt1Chain();
    Texture t(chain, 16, 8, 3, IMAGE_DXT1 | IMAGE_HAS_MIPMAPS);
    t.minFilter = GL_LINEAR;  // plays no part for compressed chains
    const std::size_t mark = t.Upload();
    EXPECT_TRUE(recgl::CallsTo("glTexImage2D", mark).empty());
    const auto calls = recgl::CallsTo("glCompressedTexImage2DARB", mark);
    ASSERT_EQ(calls.size(), 5u);
    std::size_t offset = 0;
    for (int i = 0; i < 5; ++i) {
        // DXT1 stores 4 x 4 pixels in 8 bytes, and a smaller level still takes a whole block. The
        // five levels are therefore 64, 16, 8, 8 and 8 bytes, and the offset ends at 104.
        const std::size_t bytes =
            dxttest::LevelBytes(kChainSides[i][0], kChainSides[i][1], IMAGE_DXT1);
        // The arguments are target, level, internal format, width, height, border and byte count.
        // There is no pixel format or type, as the internal format alone tells GL how to read the
        // blocks.
        EXPECT_EQ(calls[i].args,
                  (std::vector<double>{GL_TEXTURE_2D, double(i), GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
                                       double(kChainSides[i][0]), double(kChainSides[i][1]), 0,
                                       double(bytes)}));
        EXPECT_EQ(calls[i].data, Bytes(chain.begin() + offset, chain.begin() + offset + bytes))
            << "level " << i;
        offset += bytes;
    }
    // The levels together use up the chain, with no byte left over.
    EXPECT_EQ(offset, chain.size());
    EXPECT_EQ(t.internalFormat, GLenum(GL_COMPRESSED_RGB_S3TC_DXT1_EXT));
    EXPECT_EQ(UnpackAlignment(), 1);
}

// Without S3TC the chain is decoded and its levels come from the file, not from the box filter.
// A missing entry point counts as no S3TC, whatever the flags say.
TEST_F(UploadTest, ADxt1ChainIsDecodedForADriverWithoutS3TC) {
    // The first three drivers lack one or both extension names. The last advertises both but does
    // not provide glCompressedTexImage2DARB.
    const struct {
        const char* extensions;
        bool missingEntryPoint;
    } drivers[] = {{"", false},
                   {"GL_ARB_texture_compression", false},
                   {"GL_EXT_texture_compression_s3tc", false},
                   {kS3TC, true}};
    const Bytes chain = Dxt1Chain();
    const Bytes decoded = dxttest::ReferenceChain(chain.data(), IMAGE_DXT1, 3, 16, 8);
    for (const auto& d : drivers) {
        recgl::Reset();
        // Marked ahead of Driver, so that InitExtensions already runs against a driver without
        // this entry point.
        if (d.missingEntryPoint) recgl::SetMissingProc("glCompressedTexImage2DARB");
        Driver(d.extensions);
        Texture t(chain, 16, 8, 3, IMAGE_DXT1 | IMAGE_HAS_MIPMAPS);
        const std::size_t mark = t.Upload();
        EXPECT_TRUE(recgl::CallsTo("glCompressedTexImage2DARB", mark).empty()) << d.extensions;
        const auto calls = recgl::CallsTo("glTexImage2D", mark);
        ASSERT_EQ(calls.size(), 5u) << d.extensions;
        std::size_t offset = 0;
        for (int i = 0; i < 5; ++i) {
            ExpectTexImage(calls[i], {GL_TEXTURE_2D, i, GL_RGB5, kChainSides[i][0],
                                      kChainSides[i][1], GL_RGB});
            // Decoded levels are packed by pixels, not by blocks: 384, 96, 24, 6 and 3 bytes.
            const std::size_t bytes = std::size_t(kChainSides[i][0]) * kChainSides[i][1] * 3;
            EXPECT_EQ(calls[i].data,
                      Bytes(decoded.begin() + offset, decoded.begin() + offset + bytes))
                << d.extensions << " level " << i;
            offset += bytes;
        }
        EXPECT_EQ(t.internalFormat, GLenum(GL_RGB5));
        // The DXT kind is gone because the buffer now holds plain pixels, while the chain bit
        // stays because the decoded levels are all still there.
        EXPECT_EQ(t.format, IMAGE_HAS_MIPMAPS);
    }
}

TEST_F(UploadTest, InternalFormatsOfCompressedImages) {
    // DXT1 is the kind that comes with 3 or 4 components, and the count selects the RGB or the
    // RGBA variant. Decoded images ask for GL_RGB5 or GL_RGBA4 instead of the caller's GL_RGB8.
    const struct {
        std::uint32_t kind;
        std::int32_t components;
        GLenum compressed, decoded, pixelFormat;
    } cases[] = {{IMAGE_DXT1, 3, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_RGB5, GL_RGB},
                 {IMAGE_DXT1, 4, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_RGBA4, GL_RGBA},
                 {IMAGE_DXT3, 4, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_RGBA4, GL_RGBA},
                 {IMAGE_DXT5, 4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_RGBA4, GL_RGBA}};
    for (const auto& c : cases) {
        const Bytes blocks = dxttest::RandomBytes(dxttest::LevelBytes(8, 8, c.kind), c.kind);
        Driver(kS3TC);
        Texture compressed(blocks, 8, 8, c.components, c.kind);
        compressed.Upload();
        EXPECT_EQ(compressed.internalFormat, c.compressed);
        // Switches the driver within the same pass, so both paths start from identical blocks.
        Driver("");
        Texture decoded(blocks, 8, 8, c.components, c.kind);
        // Keeps the decoded upload to one call; a mipmapping filter would add box-filtered levels.
        decoded.minFilter = GL_LINEAR;
        const auto calls = recgl::CallsTo("glTexImage2D", decoded.Upload());
        ASSERT_EQ(calls.size(), 1u);
        ExpectTexImage(calls[0], {GL_TEXTURE_2D, 0, c.decoded, 8, 8, c.pixelFormat});
        EXPECT_EQ(calls[0].data,
                  dxttest::ReferenceLevel(blocks.data(), c.kind, c.components, 8, 8));
    }
}

// One DXT5 level: decoded, it gets a box-filtered chain; sent compressed, it stays one level.
TEST_F(UploadTest, ASingleDxt5LevelGetsBoxFilteredLevelsOnlyWhenDecoded) {
    const Bytes blocks = dxttest::RandomBytes(dxttest::LevelBytes(8, 8, IMAGE_DXT5), 33);
    {
        Texture t(blocks, 8, 8, 4, IMAGE_DXT5);
        const auto calls = recgl::CallsTo("glTexImage2D", t.Upload());
        // The sides 8, 4, 2 and 1 make four levels. This part runs on the driver without
        // extensions that SetUp installs.
        ASSERT_EQ(calls.size(), 4u);
        const Bytes level0 = dxttest::ReferenceLevel(blocks.data(), IMAGE_DXT5, 4, 8, 8);
        Bytes level1(4 * 4 * 4);
        DownsampleImage(level1.data(), level0.data(), 8, 8, 4, 0);
        ExpectTexImage(calls[1], {GL_TEXTURE_2D, 1, GL_RGBA4, 4, 4, GL_RGBA});
        EXPECT_EQ(calls[0].data, level0);
        EXPECT_EQ(calls[1].data, level1);
    }
    Driver(kS3TC);
    Texture t(blocks, 8, 8, 4, IMAGE_DXT5);
    const std::size_t mark = t.Upload();
    ASSERT_EQ(recgl::CallsTo("glCompressedTexImage2DARB", mark).size(), 1u);
    EXPECT_TRUE(recgl::CallsTo("glTexImage2D", mark).empty());
}

// Blocks cannot be resampled as pixels: compressed images keep their sides, decoded or not.
TEST_F(UploadTest, CompressedImagesWithOtherSidesAreNotResized) {
    // A plain image with sides of 12 would be resized to 16 x 16, as 12 is halfway between 8 and
    // 16. Here the 12 x 12 level is 3 x 3 blocks of 8 bytes, the 72 expected below.
    const Bytes blocks = dxttest::RandomBytes(dxttest::LevelBytes(12, 12, IMAGE_DXT1), 44);
    Driver(kS3TC);
    Texture compressed(blocks, 12, 12, 3, IMAGE_DXT1);
    auto calls = recgl::CallsTo("glCompressedTexImage2DARB", compressed.Upload());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<double>{GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
                                                  12, 12, 0, 72}));
    EXPECT_EQ(compressed.width, 12u);

    Driver("");
    Texture decoded(blocks, 12, 12, 3, IMAGE_DXT1);
    decoded.minFilter = GL_LINEAR;
    calls = recgl::CallsTo("glTexImage2D", decoded.Upload());
    ASSERT_EQ(calls.size(), 1u);
    ExpectTexImage(calls[0], {GL_TEXTURE_2D, 0, GL_RGB5, 12, 12, GL_RGB});
    EXPECT_EQ(calls[0].data, dxttest::ReferenceLevel(blocks.data(), IMAGE_DXT1, 3, 12, 12));
}

}  // namespace

// --- Chains held in part, and single compressed levels --------------------------------------

// The GL_TEXTURE_MAX_LEVEL calls of an upload (value per call), on the texture `target` names.
std::vector<double> MaxLevels(std::size_t mark, GLenum texture) {
    std::vector<double> values;
    for (const recgl::Call& c : recgl::CallsTo("glTexParameteri", mark)) {
        // Other texture parameters are skipped. The size test comes first so that args[1] and
        // args[2] exist when they are read.
        if (c.args.size() == 3 && c.args[1] == GL_TEXTURE_MAX_LEVEL) {
            // Checked while collecting: GL sets parameters on the whole cube map, so a face target
            // is not accepted here.
            EXPECT_EQ(c.args[0], texture);
            values.push_back(c.args[2]);
        }
    }
    return values;
}

// A file that holds the first three of the five levels of a 16 x 8 chain: those three go up,
// compressed or decoded, and with a mipmapping filter the texture ends at level 2, so that it is
// complete. A cube face sets the cube map's parameter. Without a mipmapping filter nothing needs
// ending.
TEST_F(UploadTest, AChainHeldInPartGoesUpAsFarAsItGoesAndTheTextureEndsThere) {
    const Bytes chain = Dxt1Chain();
    // The three levels take 64 + 16 + 8 = 88 of the 104 bytes, so the buffer really ends after
    // level 2 and a fourth upload would have to read past it.
    const std::size_t held = dxttest::LevelBytes(16, 8, IMAGE_DXT1) +
                             dxttest::LevelBytes(8, 4, IMAGE_DXT1) +
                             dxttest::LevelBytes(4, 2, IMAGE_DXT1);
    const Bytes blocks(chain.begin(), chain.begin() + static_cast<long>(held));
    const Bytes decoded = dxttest::ReferenceChain(chain.data(), IMAGE_DXT1, 3, 16, 8);
    // The same three levels as pixels: 128, 32 and 8 of them at 3 bytes each, 504 bytes in all. It
    // serves as input for the plain cases and as the expected result for the decoded one.
    const Bytes plain(decoded.begin(), decoded.begin() + (128 + 32 + 8) * 3);
    const struct {
        const char* name;
        const char* driver;
        const Bytes& data;
        std::uint32_t format;
        // target is what the image calls receive, texture is what glTexParameteri must name. They
        // differ for the cube face alone.
        GLenum target, texture, minFilter;
        bool ended;
    } cases[] = {
        {"S3TC", kS3TC, blocks, IMAGE_DXT1, GL_TEXTURE_2D, GL_TEXTURE_2D,
         GL_LINEAR_MIPMAP_LINEAR, true},
        {"S3TC, cube face", kS3TC, blocks, IMAGE_DXT1, GL_TEXTURE_CUBE_MAP_POSITIVE_X + 2,
         GL_TEXTURE_CUBE_MAP, GL_NEAREST_MIPMAP_NEAREST, true},
        {"S3TC, linear", kS3TC, blocks, IMAGE_DXT1, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_LINEAR,
         false},
        {"decoded", "", blocks, IMAGE_DXT1, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_LINEAR_MIPMAP_NEAREST,
         true},
        {"plain", "", plain, IMAGE_PLAIN, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_LINEAR_MIPMAP_LINEAR,
         true},
        {"plain, nearest", "", plain, IMAGE_PLAIN, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_NEAREST,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver(c.driver);
        // The format word carries the number of levels held, here 3, in place of the bit for a
        // whole chain.
        Texture t(c.data, 16, 8, 3, WithPartialLevels(c.format, 3));
        t.minFilter = c.minFilter;
        const std::size_t mark = t.Upload(c.target);
        // The table uses either an empty string or kS3TC, so a non-empty one means the blocks go
        // up as they are.
        const bool compressed = c.driver[0] != '\0';
        const auto calls =
            recgl::CallsTo(compressed ? "glCompressedTexImage2DARB" : "glTexImage2D", mark);
        ASSERT_EQ(calls.size(), 3u);
        std::size_t offset = 0;
        for (int i = 0; i < 3; ++i) {
            const int w = kChainSides[i][0], h = kChainSides[i][1];
            const std::size_t bytes = compressed ? dxttest::LevelBytes(w, h, IMAGE_DXT1)
                                                 : std::size_t(w) * std::size_t(h) * 3;
            EXPECT_EQ(calls[i].args[0], c.target);
            EXPECT_EQ(calls[i].args[1], i);
            EXPECT_EQ(calls[i].args[3], w);
            EXPECT_EQ(calls[i].args[4], h);
            const Bytes& source = compressed ? blocks : plain;
            EXPECT_EQ(calls[i].data,
                      Bytes(source.begin() + static_cast<long>(offset),
                            source.begin() + static_cast<long>(offset + bytes)))
                << "level " << i;
            offset += bytes;
        }
        // Levels count from 0, so three levels end at 2. The filter changes just this call: under
        // GL_LINEAR and GL_NEAREST the three levels still go up.
        EXPECT_EQ(MaxLevels(mark, c.texture), c.ended ? std::vector<double>{2} : std::vector<double>{});
    }
}

// One compressed level sent as it is would leave a mipmapped texture incomplete: it ends at level
// 0. Whole chains, box-filtered chains and single levels under a plain filter set nothing.
TEST_F(UploadTest, OnlyTexturesShortOfTheirChainAreEnded) {
    const Bytes level = dxttest::RandomBytes(dxttest::LevelBytes(8, 8, IMAGE_DXT5), 35);
    const Bytes chain = Dxt1Chain();
    const struct {
        const char* name;
        const char* driver;
        const Bytes& data;
        std::uint32_t w, h, format;
        std::int32_t components;
        GLenum minFilter;
        // The values expected from MaxLevels, in call order. An empty list means
        // GL_TEXTURE_MAX_LEVEL must not be set at all, which differs from {0}, where it is set to
        // level 0.
        std::vector<double> maxLevels;
    } cases[] = {
        {"one S3TC level, mipmapped", kS3TC, level, 8, 8, IMAGE_DXT5, 4, GL_LINEAR_MIPMAP_LINEAR,
         {0}},
        {"one S3TC level, linear", kS3TC, level, 8, 8, IMAGE_DXT5, 4, GL_LINEAR, {}},
        {"one decoded level, box-filtered", "", level, 8, 8, IMAGE_DXT5, 4,
         GL_LINEAR_MIPMAP_LINEAR, {}},
        {"a whole S3TC chain", kS3TC, chain, 16, 8, IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 3,
         GL_LINEAR_MIPMAP_LINEAR, {}},
        {"a whole decoded chain", "", chain, 16, 8, IMAGE_DXT1 | IMAGE_HAS_MIPMAPS, 3,
         GL_LINEAR_MIPMAP_LINEAR, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver(c.driver);
        Texture t(c.data, c.w, c.h, c.components, c.format);
        t.minFilter = c.minFilter;
        // The same DXT5 level gives {0} when sent as blocks and nothing when decoded, because
        // decoding lets the box filter supply the levels down to 1 x 1.
        EXPECT_EQ(MaxLevels(t.Upload(), GL_TEXTURE_2D), c.maxLevels);
    }
}
