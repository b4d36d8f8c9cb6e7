// UploadTexture on real GL (Mesa llvmpipe through SDL's offscreen driver, extensions detected for
// real): a normal map's mipmap levels as the driver holds them are our renormalised box-filter
// chain, and a DXT chain built in memory arrives level by level, sent compressed when the driver
// takes S3TC and decoded by us when it does not. The driver's own S3TC decoding widens colours by
// bit replication and rounds differently, and GL_RGB5 drops the low bits, so those comparisons
// allow a few levels of difference; the normal map (GL_RGB8) must match exactly.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gl/extensions.h"
#include "image/image.h"
#include "image/mipmap.h"
#include "image/normal_map.h"
#include "image/readers.h"
#include "image/upload.h"
#include "tests/image/test_dds_support.h"
#include "tests/image/test_dxt_support.h"
#include "tests/support/offscreen_gl.h"

using dxttest::Bytes;

namespace {

class UploadGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        ResetExtensionsForTesting();
        InitExtensions(gl.DC());
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    void TearDown() override {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteTextures(1, &name);
        ResetExtensionsForTesting();
    }

    // Level `level` of the bound 2D texture as `channels` bytes per texel; empty when absent.
    static Bytes Level(int level, int channels, int& width, int& height) {
        width = height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        Bytes texels(std::size_t(width) * height * channels);
        if (!texels.empty()) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, level, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                          texels.data());
        }
        return texels;
    }

    static int MaxDifference(const Bytes& a, const Bytes& b) {
        if (a.size() != b.size()) return 256;
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        return worst;
    }

    // Uploads a DXT chain of w x h and checks every level against our own decoding of the blocks.
    void ExpectChainLevels(const Bytes& blocks, std::uint32_t kind, int components, std::uint32_t w,
                           std::uint32_t h, GLenum expectedFormat, int tolerance) {
        unsigned char* pixels = dxttest::MallocCopy(blocks);
        std::uint32_t width = w, height = h, format = kind | IMAGE_HAS_MIPMAPS;
        std::int32_t c = components;
        GLenum internalFormat = GL_RGB8;
        const GLenum minFilter = GL_LINEAR_MIPMAP_LINEAR;
        UploadTexture(GL_TEXTURE_2D, pixels, width, height, c, format, internalFormat, minFilter,
                      0);
        std::free(pixels);
        EXPECT_EQ(internalFormat, expectedFormat);

        const Bytes decoded = dxttest::ReferenceChain(blocks.data(), kind, components, w, h);
        std::size_t offset = 0;
        int level = 0;
        for (;; ++level) {
            int gw = 0, gh = 0;
            const Bytes texels = Level(level, components, gw, gh);
            ASSERT_EQ(gw, int(w)) << "level " << level;
            ASSERT_EQ(gh, int(h)) << "level " << level;
            const std::size_t bytes = std::size_t(w) * h * components;
            const Bytes ours(decoded.begin() + offset, decoded.begin() + offset + bytes);
            EXPECT_LE(MaxDifference(texels, ours), tolerance) << "level " << level;
            offset += bytes;
            if (w == 1 && h == 1) break;
            w = MipLevelSide(w);
            h = MipLevelSide(h);
        }
        int gw = 0, gh = 0;
        EXPECT_TRUE(Level(level + 1, components, gw, gh).empty());  // nothing past 1 x 1
    }

    OffscreenGL gl{16, 16};
    GLuint name = 0;
};

TEST_F(UploadGLTest, NormalMapLevelsAreOurRenormalisedChain) {
    // A 32 x 16 height map of bumps, turned into a normal map.
    Bytes heights;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            heights.push_back(
                static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.7) * std::cos(y * 0.45)));
        }
    }
    unsigned char* pixels = dxttest::MallocCopy(heights);
    std::uint32_t width = 32, height = 16, format = IMAGE_PLAIN, flags = 0;
    std::int32_t components = 1;
    ASSERT_TRUE(MakeNormalMap(pixels, width, height, components, format, flags));
    Bytes expected(pixels, pixels + std::size_t(32) * 16 * 3);
    GLenum internalFormat = GL_RGB8;
    const GLenum minFilter = GL_LINEAR_MIPMAP_LINEAR;
    UploadTexture(GL_TEXTURE_2D, pixels, width, height, components, format, internalFormat,
                  minFilter, flags);
    std::free(pixels);

    std::uint32_t w = 32, h = 16;
    for (int level = 0; level < 6; ++level) {
        int gw = 0, gh = 0;
        const Bytes texels = Level(level, 3, gw, gh);
        ASSERT_EQ(gw, int(w));
        ASSERT_EQ(gh, int(h));
        EXPECT_EQ(texels, expected) << "level " << level;
        Bytes next(std::size_t(MipLevelSide(w)) * MipLevelSide(h) * 3);
        DownsampleImage(next.data(), expected.data(), w, h, 3, MIP_NORMAL_MAP);
        expected = next;
        w = MipLevelSide(w);
        h = MipLevelSide(h);
    }
    int gw = 0, gh = 0;
    EXPECT_TRUE(Level(6, 3, gw, gh).empty());  // 32 x 16 has six levels
}

TEST_F(UploadGLTest, ADxtChainGoesToTheDriverCompressed) {
    if (!ext::has_GL_ARB_texture_compression || !ext::has_GL_EXT_texture_compression_s3tc ||
        ext::glCompressedTexImage2DARB == nullptr) {
        GTEST_SKIP() << "the driver does not take S3TC";
    }
    const Bytes dxt1 = dxttest::RandomBytes(dxttest::ChainBytes(16, 8, IMAGE_DXT1), 5);
    ExpectChainLevels(dxt1, IMAGE_DXT1, 3, 16, 8, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 8);
    GLint compressed = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
    EXPECT_EQ(compressed, GL_TRUE);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_COMPRESSED_RGB_S3TC_DXT1_EXT);

    const Bytes dxt5 = dxttest::RandomBytes(dxttest::ChainBytes(16, 8, IMAGE_DXT5), 6);
    ExpectChainLevels(dxt5, IMAGE_DXT5, 4, 16, 8, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 8);
}

TEST_F(UploadGLTest, ADxtChainIsDecodedWhenTheDriverLacksS3TC) {
    ext::has_GL_EXT_texture_compression_s3tc = false;  // as a driver without it would report
    const Bytes dxt1 = dxttest::RandomBytes(dxttest::ChainBytes(16, 8, IMAGE_DXT1), 7);
    ExpectChainLevels(dxt1, IMAGE_DXT1, 3, 16, 8, GL_RGB5, 8);
    GLint compressed = GL_TRUE;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
    EXPECT_EQ(compressed, GL_FALSE);

    const Bytes dxt3 = dxttest::RandomBytes(dxttest::ChainBytes(16, 8, IMAGE_DXT3), 8);
    ExpectChainLevels(dxt3, IMAGE_DXT3, 4, 16, 8, GL_RGBA4, 9);  // 4-bit channels
}

// A 16 x 16 DDS file that declares all five levels but holds only the first three, each a solid
// colour: red, green, blue. Read and uploaded with the default trilinear filter, it must sample
// as those levels: red where a texel covers a pixel, blue (the last level held) where the quad
// is minified far below it. An incomplete texture would sample as black (or white) everywhere.
class PartialChainGLTest : public UploadGLTest {
protected:
    // Draws the bound texture over the whole 16 x 16 viewport with `repeats` texture repeats
    // across it and returns the middle pixel.
    OffscreenGL::Pixel Draw(float repeats) {
        glViewport(0, 0, 16, 16);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(repeats, 0);
        glVertex2f(1, -1);
        glTexCoord2f(repeats, repeats);
        glVertex2f(1, 1);
        glTexCoord2f(0, repeats);
        glVertex2f(-1, 1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        return gl.ReadPixel(8, 8);
    }

    // Reads the file, uploads it as Texture2D::Create does (parameters first) and checks the
    // colours sampled at level 0 and far below it.
    void ExpectLevelsSampled(const ddstest::DdsFile& file) {
        const Bytes bytes = file.Encode();
        unsigned char* pixels = nullptr;
        std::uint32_t width = 0, height = 0, format = 0;
        std::int32_t components = 0;
        ASSERT_EQ(ReadDDSBytes(bytes.data(), bytes.size(), pixels, width, height, components,
                               format),
                  IMAGE_OK);
        EXPECT_EQ(ImagePartialLevels(format), 3u);
        const GLenum minFilter = GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLenum internalFormat = GL_RGB8;
        UploadTexture(GL_TEXTURE_2D, pixels, width, height, components, format, internalFormat,
                      minFilter, 0);
        std::free(pixels);
        const OffscreenGL::Pixel near = Draw(1.0f);   // one texel a pixel: level 0
        const OffscreenGL::Pixel far = Draw(64.0f);   // 64 texels a pixel: level 6, clamped
        EXPECT_GT(near[0], 200);
        EXPECT_LT(near[1], 40);
        EXPECT_LT(near[2], 40);
        EXPECT_LT(far[0], 40);
        EXPECT_LT(far[1], 40);
        EXPECT_GT(far[2], 200);
    }
};

// Three solid DXT1 levels: both colours 5:6:5 `c`, every index 0.
Bytes SolidDxt1Levels() {
    Bytes out;
    const std::uint16_t colours[3] = {0xF800, 0x07E0, 0x001F};
    const int blocks[3] = {16, 4, 1};  // 16 x 16, 8 x 8, 4 x 4
    for (int level = 0; level < 3; ++level) {
        for (int b = 0; b < blocks[level]; ++b) {
            const std::uint16_t c = colours[level];
            out.insert(out.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c),
                                   std::uint8_t(c >> 8), 0, 0, 0, 0});
        }
    }
    return out;
}

TEST_F(PartialChainGLTest, ADxtChainHeldInPartSamplesAsItsLevels) {
    const ddstest::DdsFile file =
        ddstest::DdsFile::FourCC("DXT1").Size(16, 16, 5).Data(SolidDxt1Levels());
    if (ext::has_GL_ARB_texture_compression && ext::has_GL_EXT_texture_compression_s3tc &&
        ext::glCompressedTexImage2DARB != nullptr) {
        SCOPED_TRACE("sent compressed");
        ExpectLevelsSampled(file);
    }
    glDeleteTextures(1, &name);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    ext::has_GL_EXT_texture_compression_s3tc = false;
    SCOPED_TRACE("decoded");
    ExpectLevelsSampled(file);
}

TEST_F(PartialChainGLTest, APlainChainHeldInPartSamplesAsItsLevels) {
    Bytes levels;  // B8G8R8A8: blue, green, red, alpha bytes
    const std::uint8_t colours[3][4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
    for (int level = 0, side = 16; level < 3; ++level, side /= 2) {
        for (int i = 0; i < side * side; ++i) levels.insert(levels.end(), colours[level], colours[level] + 4);
    }
    ExpectLevelsSampled(ddstest::DdsFile::Masked(ddstest::RGB | ddstest::ALPHAPIXELS, 32,
                                                 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
                            .Size(16, 16, 5)
                            .Data(levels));
}

}  // namespace
