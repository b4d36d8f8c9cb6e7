// The Renderer on real GL (Mesa llvmpipe through SDL's offscreen driver): drawing into a render
// texture between BeginRenderToTexture and EndRenderToTexture, with a texture of the window's
// context, and sampling the result in the window through Apply; and a render texture without a
// pbuffer drawing nothing anywhere.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <string>

#include "gl/extensions.h"
#include "gl/renderer.h"
#include "tests/support/offscreen_gl.h"

namespace {

using Pixel = OffscreenGL::Pixel;

// A quad over x0..x1 of the viewport (normalised device coordinates), texture coordinates 0..1.
void DrawQuad(float x0, float x1) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, -1);
    glTexCoord2f(1, 0);
    glVertex2f(x1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(x1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, 1);
    glEnd();
}

class RendererGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        ResetExtensionsForTesting();
        InitExtensions(gl.DC());
        ASSERT_TRUE(ext::has_WGL_ARB_render_texture);
        renderer = std::make_unique<Renderer>();
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override {
        if (renderer) {
            renderer->ReleaseAllTextures();
            renderer.reset();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ResetExtensionsForTesting();
    }

    // Draws into the render texture: `clear` everywhere, and the left half with `texture`
    // replacing the colour.
    void RenderInto(int target, const float clear[3], int texture) {
        ASSERT_TRUE(renderer->BeginRenderToTexture(target));
        glViewport(0, 0, 32, 32);
        glClearColor(clear[0], clear[1], clear[2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->texture[0] = texture;
        renderer->texEnv[0] = TexEnvReplace;
        renderer->Apply();
        DrawQuad(-1, 0);
        ASSERT_TRUE(renderer->EndRenderToTexture(target));
    }

    // Fills the window with the render texture through Apply.
    void SampleInWindow(int target) {
        glViewport(0, 0, gl.Width(), gl.Height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->texture[0] = target;
        renderer->texEnv[0] = TexEnvReplace;
        renderer->Apply();
        DrawQuad(-1, 1);
        renderer->Apply();  // the next draw without it releases the image
    }

    int Solid(unsigned char r, unsigned char g, unsigned char b) {
        const unsigned char texels[2 * 2 * 3] = {r, g, b, r, g, b, r, g, b, r, g, b};
        const int handle = renderer->AddTexture2DFromMemory(texels, 2, 2, 3);
        renderer->SetTextureFilter(handle, GL_NEAREST);
        return handle;
    }

    OffscreenGL gl{64, 64};
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererGLTest, WhatIsDrawnIntoARenderTextureIsSampledInTheWindow) {
    const int target = renderer->AddRenderTexture(32, 32, false);
    const int red = Solid(255, 0, 0);
    const int green = Solid(0, 255, 0);
    ASSERT_TRUE(renderer->CreateAllTextures());
    ASSERT_TRUE(static_cast<RenderTexture*>(renderer->GetTexture(target))->HasPbuffer());

    const float blue[3] = {0, 0, 1};
    RenderInto(target, blue, red);
    EXPECT_EQ(wglGetCurrentContext(), gl.Context());
    SampleInWindow(target);
    EXPECT_EQ(gl.ReadPixel(8, 32), (Pixel{255, 0, 0, 255})) << "the window's texture, in the pbuffer";
    EXPECT_EQ(gl.ReadPixel(56, 32), (Pixel{0, 0, 255, 255}));

    // The next frame's drawing replaces it: each bind attaches the image anew.
    const float white[3] = {1, 1, 1};
    RenderInto(target, white, green);
    SampleInWindow(target);
    EXPECT_EQ(gl.ReadPixel(8, 32), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(gl.ReadPixel(56, 32), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(renderer->currentTexture[0], -1);
}

HPBUFFERARB RefusingCreatePbuffer(HDC, int, int, int, const int*) { return nullptr; }

TEST_F(RendererGLTest, ARenderTextureWithoutPbufferDrawsNothingAnywhere) {
    ext::wglCreatePbufferARB = &RefusingCreatePbuffer;
    const int target = renderer->AddRenderTexture(32, 32, false);
    const int red = Solid(255, 0, 0);
    testing::internal::CaptureStderr();
    renderer->CreateAllTextures();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("has no pbuffer"), std::string::npos);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float yellow[3] = {1, 1, 0};
    RenderInto(target, yellow, red);  // with no context current: goes nowhere
    EXPECT_EQ(wglGetCurrentContext(), gl.Context());
    EXPECT_EQ(gl.ReadPixel(8, 32), (Pixel{0, 0, 0, 255})) << "the pass must not reach the window";
    EXPECT_EQ(gl.ReadPixel(56, 32), (Pixel{0, 0, 0, 255}));

    // Sampling it binds an empty texture and draws on.
    SampleInWindow(target);
    renderer->texture[0] = red;
    renderer->Apply();
    DrawQuad(-1, 1);
    EXPECT_EQ(gl.ReadPixel(32, 32), (Pixel{255, 0, 0, 255}));
}

}  // namespace
