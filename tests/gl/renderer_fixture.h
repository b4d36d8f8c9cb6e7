// A Renderer on the recording GL and the fake platform: a window with its context current, the
// Mesa llvmpipe extension string (plus the WGL names the platform layer adds), InitExtensions,
// and helpers to make small textures and to read the GL log as text.
//
//   TEST_F(RendererTest, Something) {
//       const int a = Texture2DCreated();          // a 2x2 RGB texture, made in GL
//       renderer->texture[0] = a;
//       const std::size_t mark = recgl::Mark();
//       renderer->Apply();
//       EXPECT_EQ(StateCalls(mark), (Lines{Call("glEnable", {GL_TEXTURE_2D}), ...}));
//   }
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gl/renderer.h"
#include "platform/framework.h"

using Lines = std::vector<std::string>;

// "glDisable(3553)": a call as text, in the form CallText gives to the log.
std::string Call(const char* name, std::initializer_list<double> args = {});
// The recorded GL calls since `mark`, as text, keeping only the ones that change state the
// Renderer caches (binds, enables, texture environment, blending, unit selection, shader binds).
Lines StateCalls(std::size_t mark);
// The fake platform's calls since index `from`, by name only, keeping the names listed.
Lines PlatformCalls(std::size_t from, std::initializer_list<const char*> names);
std::size_t PlatformMark();

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new Renderer on a driver whose GL extension string is `extensions` (the WGL names of
    // the platform layer are added); the old one, if any, is deleted first.
    void Restart(const std::string& extensions);

    // Textures made in memory and then created in GL; handles.
    int Texture2DCreated();
    int Texture3DCreated();
    int CubeCreated();
    int RenderTextureCreated(bool cubeMap = false);

    GLuint NameOf(int handle) { return renderer->GetTexture(handle)->name; }

    CWnd owner;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    std::unique_ptr<Renderer> renderer;
};

// The Mesa string the fixture starts with.
extern const std::string kFixtureExtensions;
