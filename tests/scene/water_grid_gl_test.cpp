// The water grid's vertex arrays on real GL (Mesa llvmpipe) against the same strips drawn in
// immediate mode, vertex by vertex as the grid is defined: the two pictures must be identical to
// the bit, with the Fresnel colours and the wave coordinates of unit 2 (through a texture whose
// texels differ everywhere) both showing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "gl/extensions.h"
#include "scene/scene.h"
#include "scene/water_grid.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr int kSize = 96;

std::vector<unsigned char> ReadAll() {
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The grid as it is defined: 32 strips from z = -512, each (x, z), (x, z + 32) for x = -512 to
// 512 in steps of 32, wave coordinates (x + 512) / 1024 and (z + 512) / 1024.
void DrawImmediate(const Vector3& camera) {
    for (int z = -512; z < 512; z += 32) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int x = -512; x <= 512; x += 32) {
            for (int w : {z, z + 32}) {
                const float fx = static_cast<float>(x);
                const float fw = static_cast<float>(w);
                ext::glMultiTexCoord2fARB(GL_TEXTURE2_ARB, (fx + 512.0f) / 1024.0f, (fw + 512.0f) / 1024.0f);
                const float c = FresnelWeight(camera, fx, fw);
                glColor4f(c, c, c, c);
                glVertex3f(fx, 0.0f, fw);
            }
        }
        glEnd();
    }
}

TEST(WaterGridGL, ArraysDrawTheSamePixelsAsImmediateMode) {
    OffscreenGL gl(kSize, kSize);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    ResetExtensionsForTesting();
    InitExtensions(gl.DC());
    ASSERT_NE(ext::glClientActiveTextureARB, nullptr);
    ASSERT_NE(ext::glActiveTextureARB, nullptr);

    // Looking down on the pool, a little tilted so that the strips are not axis-aligned.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-600, 600, -600, 600, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(80, 1, 0, 0);
    glRotatef(7, 0, 1, 0);

    // Unit 2: an 8 x 8 texture with a different colour in every texel, modulated by the colour.
    std::vector<unsigned char> texels;
    for (int i = 0; i < 64; ++i) texels.insert(texels.end(), {static_cast<unsigned char>(i * 4), static_cast<unsigned char>(255 - i * 3), static_cast<unsigned char>(i * 17 % 256), 255});
    GLuint texture = 0;
    ext::glActiveTextureARB(GL_TEXTURE2_ARB);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    ext::glActiveTextureARB(GL_TEXTURE0_ARB);

    for (const Vector3& camera : {Vector3{0, 100, 0}, Vector3{-300, 40, 250}, Vector3{0, -10, 0}}) {
        SCOPED_TRACE(camera.y);
        glClearColor(0.2f, 0.1f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        WaterGrid grid;
        grid.SetCamera(camera);
        grid.Draw();
        const std::vector<unsigned char> arrays = ReadAll();
        glClear(GL_COLOR_BUFFER_BIT);
        DrawImmediate(camera);
        const std::vector<unsigned char> immediate = ReadAll();
        ASSERT_EQ(arrays, immediate);
        // Not a picture of nothing: the middle is drawn, the corner (outside the grid) is not.
        const std::size_t middle = (kSize / 2 * kSize + kSize / 2) * 4;
        EXPECT_NE(std::vector<unsigned char>(arrays.begin() + middle, arrays.begin() + middle + 4),
                  std::vector<unsigned char>(arrays.begin(), arrays.begin() + 4));
    }
    GLint clientUnit = -1;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
    EXPECT_EQ(clientUnit, GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    ext::glClientActiveTextureARB(GL_TEXTURE2_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    ext::glClientActiveTextureARB(GL_TEXTURE0_ARB);

    ext::glActiveTextureARB(GL_TEXTURE2_ARB);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
    ext::glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ResetExtensionsForTesting();
}

}  // namespace
