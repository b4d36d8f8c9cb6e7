// Pbuffers and render textures on real GL (Mesa llvmpipe, SDL's offscreen driver): what is drawn
// through a pbuffer's context arrives in the texture it is bound to, with its mipmap levels,
// exactly as the application's render textures use it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/wgl_test_support.h"
#include "tests/support/offscreen_gl.h"

#ifndef GL_GENERATE_MIPMAP_SGIS
#define GL_GENERATE_MIPMAP_SGIS 0x8191
#endif

namespace {

const GLubyte kRed[3] = {255, 0, 0};
const GLubyte kBlue[3] = {0, 0, 255};
const GLubyte kGreen[3] = {0, 255, 0};

using Pixel = OffscreenGL::Pixel;

// Level `level` of image `image` (GL_TEXTURE_2D or a cube face) of the bound texture, as RGBA
// bytes; empty when the level does not exist.
std::vector<GLubyte> TexelsOf(GLenum image, int level) {
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(image, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(image, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<GLubyte> texels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!texels.empty()) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(image, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    return texels;
}

void ExpectNear(const GLubyte* actual, int r, int g, int b, int tolerance) {
    EXPECT_NEAR(actual[0], r, tolerance);
    EXPECT_NEAR(actual[1], g, tolerance);
    EXPECT_NEAR(actual[2], b, tolerance);
}

class SdlPbufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        ASSERT_TRUE(wgl.Load());
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override {
        rt.Release(wgl);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    OffscreenGL gl{64, 64};
    WglFunctions wgl;
    PbufferTexture rt;
};

TEST_F(SdlPbufferTest, ContextStartsFreshAndDrawsOnlyIntoThePbuffer) {
    // Window state the pbuffer's context must not inherit.
    glTranslatef(5, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(rt.Create(wgl, 32, 16, false));
    ASSERT_EQ(wglGetCurrentContext(), gl.Context()) << "creating a context must not switch";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "GL calls must still go to the window's context";

    ASSERT_TRUE(rt.MakeCurrent());
    EXPECT_EQ(wglGetCurrentContext(), rt.context);
    EXPECT_EQ(wglGetCurrentDC(), rt.dc);
    GLint viewport[4] = {};
    GLint scissor[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 32, 16}));
    EXPECT_EQ(std::vector<GLint>(scissor, scissor + 4), (std::vector<GLint>{0, 0, 32, 16}));
    GLfloat modelview[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint boundTexture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    EXPECT_EQ(boundTexture, 0) << "the layer's own binds must be undone";

    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl.ReadPixel(31, 15), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    ASSERT_TRUE(rt.RestoreCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(gl.ReadPixel(5, 5), (Pixel{0, 0, 0, 255})) << "the window was drawn into";

    // The viewport set on the first make-current is the context's own from then on.
    ASSERT_TRUE(rt.MakeCurrent());
    glViewport(0, 0, 8, 8);
    ASSERT_TRUE(rt.RestoreCurrent());
    ASSERT_TRUE(rt.MakeCurrent());
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 8);
    ASSERT_TRUE(rt.RestoreCurrent());
}

// The render-texture cycle with GL_GENERATE_MIPMAP_SGIS on (as the application sets it) and
// off (the layer must then build the levels itself).
class SdlBindTexImageTest : public SdlPbufferTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SdlBindTexImageTest, BoundTextureShowsThePbufferWithMipmaps) {
    const bool autoMipmap = GetParam();
    ASSERT_TRUE(rt.Create(wgl, 64, 64, false, autoMipmap));

    ASSERT_TRUE(rt.MakeCurrent());
    DrawSplit(kRed, kBlue);
    ASSERT_TRUE(rt.RestoreCurrent());

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, rt.name);
    ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    DrawTexturedQuad();
    EXPECT_EQ(gl.ReadPixel(8, 32), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(gl.ReadPixel(56, 32), (Pixel{0, 0, 255, 255}));

    // 64 x 64: level 6 is the 1 x 1 average of both halves.
    const std::vector<GLubyte> smallest = TexelsOf(GL_TEXTURE_2D, 6);
    ASSERT_EQ(smallest.size(), 4u) << "no mipmap levels were made";
    ExpectNear(smallest.data(), 128, 0, 128, 2);
    EXPECT_TRUE(wgl.releaseTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));

    // Each bind copies the pbuffer's image anew.
    ASSERT_TRUE(rt.MakeCurrent());
    DrawSplit(kGreen, kGreen);
    ASSERT_TRUE(rt.RestoreCurrent());
    glBindTexture(GL_TEXTURE_2D, rt.name);
    ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    DrawTexturedQuad();
    EXPECT_EQ(gl.ReadPixel(8, 32), (Pixel{0, 255, 0, 255}));
    ExpectNear(TexelsOf(GL_TEXTURE_2D, 6).data(), 0, 255, 0, 2);
    EXPECT_TRUE(wgl.releaseTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));

    GLint autoAfter = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, &autoAfter);
    EXPECT_EQ(autoAfter, autoMipmap ? 1 : 0) << "the texture's own setting must be kept";
    glBindTexture(GL_TEXTURE_2D, 0);
}

INSTANTIATE_TEST_SUITE_P(AutoMipmap, SdlBindTexImageTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "SgisOn" : "SgisOff";
                         });

// A bind does work only when the pbuffer was drawn into since the last one. The texture is
// marked between binds: a copy or a redraw overwrites the mark, a bind with nothing to do
// leaves it.
TEST_F(SdlPbufferTest, BindingAgainDoesNothingUntilThePbufferIsDrawnInto) {
    ASSERT_TRUE(rt.Create(wgl, 16, 16, false));
    const GLubyte mark[4] = {1, 2, 3, 4};
    // Level 0's first texel and the 1 x 1 level of rt.name, as RGBA.
    const auto texels = [&] {
        glBindTexture(GL_TEXTURE_2D, rt.name);
        std::vector<GLubyte> both = TexelsOf(GL_TEXTURE_2D, 0);
        both.resize(4);
        const std::vector<GLubyte> smallest = TexelsOf(GL_TEXTURE_2D, 4);
        both.insert(both.end(), smallest.begin(), smallest.end());
        return both;
    };
    const auto draw = [&](const GLubyte colour[3]) {
        ASSERT_TRUE(rt.MakeCurrent());
        DrawSplit(colour, colour);
        ASSERT_TRUE(rt.RestoreCurrent());
    };
    const auto bind = [&](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
        ASSERT_TRUE(wgl.releaseTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    };
    const std::vector<GLubyte> marked = {1, 2, 3, 4, 1, 2, 3, 4};
    const std::vector<GLubyte> red = {255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<GLubyte> green = {0, 255, 0, 255, 0, 255, 0, 255};
    const struct {
        const char* name;
        std::function<void()> between;  // after the mark, before binding rt.name again
        std::vector<GLubyte> expected;
    } cases[] = {
        {"nothing drawn since", [] {}, marked},
        {"drawn again", [&] { draw(kGreen); }, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        draw(kRed);
        bind(rt.name);
        ASSERT_EQ(texels(), red);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, mark);
        glTexSubImage2D(GL_TEXTURE_2D, 4, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, mark);
        ASSERT_EQ(texels(), marked);
        c.between();
        bind(rt.name);
        EXPECT_EQ(texels(), c.expected);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// After its first bind a 2D pbuffer draws straight into the texture (the share group's same
// object): what it draws is there before any bind, and a bind only rebuilds the mipmap levels.
// Bound into another texture, it copies its image there and draws into that one from then on;
// when the texture drawn into is deleted, the image stays the pbuffer's.
TEST_F(SdlPbufferTest, APbufferDrawsStraightIntoTheTextureItWasBoundTo) {
    ASSERT_TRUE(rt.Create(wgl, 16, 16, false));
    const auto draw = [&](const GLubyte colour[3]) {
        ASSERT_TRUE(rt.MakeCurrent());
        DrawSplit(colour, colour);
        ASSERT_TRUE(rt.RestoreCurrent());
    };
    const auto bind = [&](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
        ASSERT_TRUE(wgl.releaseTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    };
    // Level 0's first texel and the 1 x 1 level of `texture`, RGB.
    const auto texels = [&](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        std::vector<GLubyte> both = TexelsOf(GL_TEXTURE_2D, 0);
        both.resize(3);
        const std::vector<GLubyte> smallest = TexelsOf(GL_TEXTURE_2D, 4);
        both.insert(both.end(), smallest.begin(), smallest.begin() + 3);
        return both;
    };
    const std::vector<GLubyte> red = {255, 0, 0, 255, 0, 0};
    const std::vector<GLubyte> blue = {0, 0, 255, 0, 0, 255};
    const std::vector<GLubyte> green = {0, 255, 0, 0, 255, 0};

    draw(kRed);
    bind(rt.name);
    draw(kBlue);
    EXPECT_EQ(texels(rt.name), (std::vector<GLubyte>{0, 0, 255, 255, 0, 0})) << "drawn, not bound";
    bind(rt.name);
    EXPECT_EQ(texels(rt.name), blue);

    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, 1);
    bind(other);
    EXPECT_EQ(texels(other), blue);
    draw(kGreen);
    bind(other);
    EXPECT_EQ(texels(other), green);
    EXPECT_EQ(texels(rt.name), blue) << "the earlier texture was drawn into";

    glDeleteTextures(1, &other);
    ASSERT_TRUE(rt.MakeCurrent());
    ASSERT_TRUE(rt.RestoreCurrent());
    bind(rt.name);
    EXPECT_EQ(texels(rt.name), green) << "the image went with the deleted texture";
    draw(kRed);
    EXPECT_EQ(texels(rt.name), (std::vector<GLubyte>{255, 0, 0, 0, 255, 0}));
    bind(rt.name);
    EXPECT_EQ(texels(rt.name), red);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// A texture filled without mipmaps (its filter needed none) gets them at a later bind that
// needs them, although the pbuffer was not drawn into in between.
TEST_F(SdlPbufferTest, BindBuildsMipmapsAFilterNowNeeds) {
    ASSERT_TRUE(rt.Create(wgl, 16, 16, false, false));
    ASSERT_TRUE(rt.MakeCurrent());
    DrawSplit(kBlue, kBlue);
    ASSERT_TRUE(rt.RestoreCurrent());
    glBindTexture(GL_TEXTURE_2D, rt.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    EXPECT_TRUE(TexelsOf(GL_TEXTURE_2D, 4).empty()) << "levels made that nothing needed";

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    const std::vector<GLubyte> smallest = TexelsOf(GL_TEXTURE_2D, 4);
    ASSERT_EQ(smallest.size(), 4u);
    ExpectNear(smallest.data(), 0, 0, 255, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The levels of a texture the pbuffer draws into are byte for byte those the driver's own
// glGenerateMipmap makes of the same image, whether the layer builds them (sides that halve
// down to 1) or leaves them to the driver (12 x 12 reaches an odd side), and they follow each
// new drawing. The images are noise, so that every rounding shows.
TEST_F(SdlPbufferTest, MipmapLevelsEqualTheDriversOwnGeneration) {
    const auto generateMipmap = reinterpret_cast<PFNGLGENERATEMIPMAPPROC>(
        wglGetProcAddress("glGenerateMipmap"));
    ASSERT_NE(generateMipmap, nullptr);
    const struct {
        int width, height;
    } sizes[] = {{64, 64}, {32, 8}, {4, 16}, {12, 12}};
    unsigned seed = 12345;
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        rt.Release(wgl);
        ASSERT_TRUE(rt.Create(wgl, size.width, size.height, false));
        GLuint reference = 0;
        glGenTextures(1, &reference);
        for (int drawing = 0; drawing < 3; ++drawing) {
            std::vector<GLubyte> noise(static_cast<size_t>(size.width * size.height) * 4);
            for (GLubyte& byte : noise) {
                seed = seed * 1103515245u + 12345u;
                byte = static_cast<GLubyte>(seed >> 16);
            }
            ASSERT_TRUE(rt.MakeCurrent());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glRasterPos2f(-1.0f, -1.0f);  // the context's matrices are the identity
            glDrawPixels(size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, noise.data());
            ASSERT_TRUE(rt.RestoreCurrent());
            glBindTexture(GL_TEXTURE_2D, rt.name);
            ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));

            glBindTexture(GL_TEXTURE_2D, reference);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, noise.data());
            generateMipmap(GL_TEXTURE_2D);
            for (int level = 0;; ++level) {
                SCOPED_TRACE(testing::Message() << "drawing " << drawing << ", level " << level);
                glBindTexture(GL_TEXTURE_2D, reference);
                const std::vector<GLubyte> expected = TexelsOf(GL_TEXTURE_2D, level);
                glBindTexture(GL_TEXTURE_2D, rt.name);
                EXPECT_EQ(TexelsOf(GL_TEXTURE_2D, level), expected);
                if (expected.size() <= 4) break;
            }
        }
        glDeleteTextures(1, &reference);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(SdlPbufferTest, CubeMapFacesGoWhereTheFaceAttributeSays) {
    ASSERT_TRUE(rt.Create(wgl, 16, 16, true));
    const GLubyte colours[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    // Faces 0-4 chosen while the pbuffer is current; the last one while the window's context
    // is, so that it takes effect at the next make-current.
    ASSERT_TRUE(rt.MakeCurrent());
    for (int face = 0; face < 5; ++face) {
        const int attributes[] = {WGL_CUBE_MAP_FACE_ARB, WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0};
        ASSERT_TRUE(wgl.setPbufferAttrib(rt.pbuffer, attributes));
        DrawSplit(colours[face], colours[face]);
    }
    ASSERT_TRUE(rt.RestoreCurrent());
    const int last[] = {WGL_CUBE_MAP_FACE_ARB, WGL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB, 0};
    ASSERT_TRUE(wgl.setPbufferAttrib(rt.pbuffer, last));
    ASSERT_TRUE(rt.MakeCurrent());
    DrawSplit(colours[5], colours[5]);
    ASSERT_TRUE(rt.RestoreCurrent());
    int face = 0;
    ASSERT_TRUE(wgl.queryPbuffer(rt.pbuffer, WGL_CUBE_MAP_FACE_ARB, &face));
    EXPECT_EQ(face, WGL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB);

    glBindTexture(GL_TEXTURE_CUBE_MAP, rt.name);
    ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const GLenum image = static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i);
        const std::vector<GLubyte> top = TexelsOf(image, 0);
        ASSERT_EQ(top.size(), 16u * 16u * 4u);
        ExpectNear(top.data(), colours[i][0], colours[i][1], colours[i][2], 0);
        const std::vector<GLubyte> smallest = TexelsOf(image, 4);  // 1 x 1
        ASSERT_EQ(smallest.size(), 4u);
        ExpectNear(smallest.data(), colours[i][0], colours[i][1], colours[i][2], 1);
    }
    EXPECT_TRUE(wgl.releaseTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TEST_F(SdlPbufferTest, PbufferContextSharesTheWindowsTextures) {
    GLuint green = 0;
    glGenTextures(1, &green);
    glBindTexture(GL_TEXTURE_2D, green);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const GLubyte texel[4] = {0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(rt.Create(wgl, 16, 16, false));
    EXPECT_TRUE(wglShareLists(gl.Context(), rt.context));

    ASSERT_TRUE(rt.MakeCurrent());
    glBindTexture(GL_TEXTURE_2D, green);
    DrawTexturedQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(gl.ReadPixel(8, 8), (Pixel{0, 255, 0, 255}));
    ASSERT_TRUE(rt.RestoreCurrent());

    // A window context made on its own shares nothing, and cannot take the pbuffer's image.
    HGLRC other = wglCreateContext(gl.DC());
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(wglShareLists(gl.Context(), other));
    ASSERT_TRUE(wglMakeCurrent(gl.DC(), other));
    EXPECT_FALSE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    EXPECT_TRUE(wglDeleteContext(other));
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "deleting the current context leaves none";
    ASSERT_TRUE(gl.MakeCurrent());
    glDeleteTextures(1, &green);
}

TEST_F(SdlPbufferTest, BindTexImageRefusesWhatItCannotDo) {
    ASSERT_TRUE(rt.Create(wgl, 16, 16, false));
    ASSERT_TRUE(rt.MakeCurrent());
    DrawSplit(kRed, kRed);
    EXPECT_FALSE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB)) << "bound to itself";
    ASSERT_TRUE(rt.RestoreCurrent());
    EXPECT_FALSE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_RIGHT_ARB)) << "no stereo buffers";
    EXPECT_FALSE(wgl.bindTexImage(nullptr, WGL_FRONT_LEFT_ARB));
    int notAPbuffer = 0;
    EXPECT_FALSE(wgl.bindTexImage(reinterpret_cast<HPBUFFERARB>(&notAPbuffer), WGL_FRONT_LEFT_ARB));

    // A pbuffer made for no texture cannot be bound.
    const int plain[] = {WGL_PBUFFER_LARGEST_ARB, 0, 0};
    HPBUFFERARB untextured = wgl.createPbuffer(gl.DC(), 1, 8, 8, plain);
    ASSERT_NE(untextured, nullptr);
    EXPECT_FALSE(wgl.bindTexImage(untextured, WGL_FRONT_LEFT_ARB));
    EXPECT_TRUE(wgl.destroyPbuffer(untextured));

    wglMakeCurrent(nullptr, nullptr);
    EXPECT_FALSE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB)) << "no context current";
    ASSERT_TRUE(gl.MakeCurrent());
}

TEST_F(SdlPbufferTest, QueryReportsHowThePbufferWasMade) {
    ASSERT_TRUE(rt.Create(wgl, 48, 32, false));
    const struct {
        int attribute;
        int expected;
    } cases[] = {
        {WGL_PBUFFER_WIDTH_ARB, 48},
        {WGL_PBUFFER_HEIGHT_ARB, 32},
        {WGL_PBUFFER_LOST_ARB, 0},
        {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB},
        {WGL_TEXTURE_TARGET_ARB, WGL_TEXTURE_2D_ARB},
        {WGL_MIPMAP_TEXTURE_ARB, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        int value = -1;
        ASSERT_TRUE(wgl.queryPbuffer(rt.pbuffer, c.attribute, &value));
        EXPECT_EQ(value, c.expected);
    }
    int value = 0;
    EXPECT_FALSE(wgl.queryPbuffer(rt.pbuffer, WGL_COLOR_BITS_ARB, &value));
    EXPECT_FALSE(wgl.queryPbuffer(rt.pbuffer, WGL_PBUFFER_WIDTH_ARB, nullptr));
}

TEST_F(SdlPbufferTest, CreatePbufferRejectsWhatCannotBeMade) {
    const int rgba2d[] = {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, WGL_TEXTURE_TARGET_ARB,
                          WGL_TEXTURE_2D_ARB, 0};
    const int cube[] = {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, WGL_TEXTURE_TARGET_ARB,
                        WGL_TEXTURE_CUBE_MAP_ARB, 0};
    const int formatOnly[] = {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, 0};
    const int oneD[] = {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, WGL_TEXTURE_TARGET_ARB,
                        WGL_TEXTURE_1D_ARB, 0};
    const int unknown[] = {WGL_COLOR_BITS_ARB, 32, 0};
    const int exactOnly[] = {WGL_PBUFFER_LARGEST_ARB, 0, 0};
    const struct {
        const char* name;
        int format;
        int width;
        int height;
        const int* attributes;
    } cases[] = {
        {"unknown format", 2, 16, 16, rgba2d},
        {"no width", 1, 0, 16, rgba2d},
        {"negative height", 1, 16, -1, rgba2d},
        {"cube map not square", 1, 16, 8, cube},
        {"format without target", 1, 16, 16, formatOnly},
        {"1D texture", 1, 16, 16, oneD},
        {"not a pbuffer attribute", 1, 16, 16, unknown},
        {"too large, exact size asked", 1, 100000, 16, exactOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HPBUFFERARB pbuffer = wgl.createPbuffer(gl.DC(), c.format, c.width, c.height, c.attributes);
        EXPECT_EQ(pbuffer, nullptr);
        if (pbuffer) wgl.destroyPbuffer(pbuffer);
    }

    // With WGL_PBUFFER_LARGEST_ARB the largest possible size is made instead.
    const int largest[] = {WGL_PBUFFER_LARGEST_ARB, 1, 0};
    HPBUFFERARB pbuffer = wgl.createPbuffer(gl.DC(), 1, 100000, 16, largest);
    ASSERT_NE(pbuffer, nullptr);
    int width = 0;
    int maxWidth = 0;
    const int maxWidthName = WGL_MAX_PBUFFER_WIDTH_ARB;
    EXPECT_TRUE(wgl.queryPbuffer(pbuffer, WGL_PBUFFER_WIDTH_ARB, &width));
    EXPECT_TRUE(wgl.getPixelFormatAttribiv(gl.DC(), 1, 0, 1, &maxWidthName, &maxWidth));
    EXPECT_EQ(width, maxWidth);
    EXPECT_TRUE(wgl.destroyPbuffer(pbuffer));
}

TEST_F(SdlPbufferTest, TeardownInTheApplicationsOrderLeavesNothingBehind) {
    ASSERT_TRUE(rt.Create(wgl, 32, 32, false));
    ASSERT_TRUE(rt.MakeCurrent());
    DrawSplit(kRed, kBlue);
    ASSERT_TRUE(rt.RestoreCurrent());
    glBindTexture(GL_TEXTURE_2D, rt.name);
    ASSERT_TRUE(wgl.bindTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    ASSERT_TRUE(wgl.releaseTexImage(rt.pbuffer, WGL_FRONT_LEFT_ARB));
    glBindTexture(GL_TEXTURE_2D, 0);

    const HPBUFFERARB pbuffer = rt.pbuffer;
    const HDC dc = rt.dc;
    const HGLRC context = rt.context;
    glDeleteTextures(1, &rt.name);
    rt.name = 0;
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(wglGetCurrentContext(), gl.Context()) << "deleting another context must not switch";
    EXPECT_EQ(wglGetCurrentDC(), gl.DC());
    EXPECT_EQ(wgl.releasePbufferDC(pbuffer, dc), 1);
    EXPECT_TRUE(wgl.destroyPbuffer(pbuffer));
    rt = PbufferTexture{};
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The handles are dead now.
    int value = 0;
    EXPECT_FALSE(wgl.queryPbuffer(pbuffer, WGL_PBUFFER_WIDTH_ARB, &value));
    EXPECT_FALSE(wgl.bindTexImage(pbuffer, WGL_FRONT_LEFT_ARB));
    EXPECT_FALSE(wglMakeCurrent(dc, context));
    EXPECT_FALSE(wglDeleteContext(context));
    EXPECT_EQ(wglGetCurrentContext(), gl.Context());
}

}  // namespace
