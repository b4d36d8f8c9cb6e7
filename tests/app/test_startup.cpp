// Start-up, the required-extension check and its box, the idle loop and the teardown.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "gl/extensions.h"
#include "platform/fake/fake_platform.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

using StartupTest = FrameTest;

// A snapshot in call order. Its indexes match those of fake::Calls(), so a position found here
// also gives that call's arguments; calls made later are not in it.
std::vector<std::string> CallNames() {
    std::vector<std::string> names;
    for (const fake::Call& call : fake::Calls()) names.push_back(call.name);
    return names;
}

// Index of the first call named `name` at or after `from`, or -1.
int Find(const std::vector<std::string>& names, const std::string& name, int from = 0) {
    // A start equal to the size is allowed and finds nothing, which happens when the step before
    // was the last call. A larger start would be out of range.
    auto it = std::find(names.begin() + from, names.end(), name);
    return it == names.end() ? -1 : int(it - names.begin());
}

TEST_F(StartupTest, ConstructionRunsTheStartUpSequenceInOrder) {
    MakeFrame();
    const auto names = CallNames();
    int at = 0;
    // Other calls may lie between these steps; only their relative order is checked.
    for (const char* step : {"ChangeDisplaySettings", "SetCursorPos", "CreateWindow", "ShowWindow",
                             "SetForegroundWindow", "SetFocus", "GetDC", "ChoosePixelFormat", "SetPixelFormat",
                             "wglCreateContext", "wglMakeCurrent", "ShowCursor"}) {
        const int found = Find(names, step, at);
        // Stopping here also keeps a -1 from being used as an index into the calls further down.
        ASSERT_GE(found, 0) << step << " missing or out of order";
        // Searching on from the next call means that one call cannot stand for two steps.
        at = found + 1;
    }
    // The centre of the 1024 x 768 screen.
    EXPECT_EQ(fake::CursorPositions()[0].x, 512);
    EXPECT_EQ(fake::CursorPositions()[0].y, 384);

    // A borderless 1024 x 768 popup titled "OpenGL" at 0,0, without the client edge.
    const fake::Call& create = fake::Calls()[Find(names, "CreateWindow")];
    EXPECT_EQ(create.args, (std::vector<std::intptr_t>{0, 0, 1024, 768,
                                                       WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0}));
    EXPECT_EQ(fake::WindowTitle(), "OpenGL");
    EXPECT_TRUE(fake::WindowVisible());

    // The pixel format asks for 32-bit colour and 24-bit depth.
    const fake::Call& choose = fake::Calls()[Find(names, "ChoosePixelFormat")];
    EXPECT_EQ(choose.args[1], 32);
    EXPECT_EQ(choose.args[2], 24);

    // Whatever other contexts start-up made current for the render textures, the window's own must
    // be current again at the end.
    EXPECT_EQ(fake::CurrentContext(), frame->m_hRC);
    EXPECT_NE(frame->m_renderer, nullptr);
    EXPECT_TRUE(fake::MessageBoxes().empty());
    EXPECT_GE(frame->m_cpuFrequency, 1);
}

TEST_F(StartupTest, BoxListsOnlyTheMissingTexture3DUnderTheMissingHeading) {
    // The strings are set before the frame is made, because start-up reads them. Only
    // GL_EXT_texture3D is absent from the box's GL names. WGL_ARB_render_texture is not in this
    // string either, yet the box lists it as supported, so its support is found in another way.
    recgl::SetString(GL_EXTENSIONS,
                     "GL_ARB_multitexture GL_ARB_texture_env_crossbar GL_ARB_texture_env_dot3 "
                     "GL_ATI_fragment_shader GL_EXT_texture_edge_clamp GL_SGIS_generate_mipmap "
                     "WGL_EXT_extensions_string");
    recgl::SetMissingProc("glTexImage3D");  // no core 3D entry point either
    MakeFrame();

    ASSERT_EQ(fake::MessageBoxes().size(), 1u);
    const fake::MessageBoxShown& box = fake::MessageBoxes()[0];
    EXPECT_EQ(box.caption, "Missing extensions");
    EXPECT_EQ(box.type, MB_OK);
    // The whole text is compared, so the order of the names, the blank lines and the exact wording
    // are all fixed; a change to the message needs the same change here.
    EXPECT_EQ(box.text,
              "The following required OpenGL extensions are supported:\n\n"
              "GL_ATI_fragment_shader\n"
              "GL_ARB_texture_env_dot3\n"
              "GL_ARB_texture_env_crossbar/GL_NV_texture_env_combine4\n"
              "GL_EXT_texture_edge_clamp\n"
              "GL_SGIS_generate_mipmap\n"
              "WGL_ARB_render_texture\n"
              "\nToo bad, these required OpenGL extension aren't supported by the graphic card and driver "
              "you're using:\n\n"
              "GL_EXT_texture3D\n"
              "\nThis application will now exit.");
    EXPECT_EQ(frame->m_renderer, nullptr);
}

TEST_F(StartupTest, CombineFourStandsInForCrossbar) {
    // Crossbar is left out and combine4 put in. The box shows the two as one entry, so either is
    // enough.
    recgl::SetString(GL_EXTENSIONS,
                     "GL_ARB_texture_env_dot3 GL_NV_texture_env_combine4 GL_ATI_fragment_shader GL_EXT_texture3D "
                     "GL_EXT_texture_edge_clamp GL_SGIS_generate_mipmap WGL_EXT_extensions_string");
    std::string text;
    // No frame is made here, so the extensions are set up by hand; this has to come before the
    // check.
    InitExtensions(nullptr);
    EXPECT_TRUE(CheckRequiredExtensions(text));
    EXPECT_TRUE(text.empty());
}

// The whole program on the fake platform: a failed check closes the window before any frame is
// rendered, restores the desktop mode and exits with a failure status.
TEST_F(StartupTest, AFailedCheckClosesWithoutRenderingAndExitsWithFailure) {
    recgl::SetString(GL_EXTENSIONS, "GL_ARB_multitexture WGL_EXT_extensions_string");
    CMainApp app;
    // A failed check does not make InitInstance fail. The failure shows later, as the exit status
    // from Run.
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(fake::MessageBoxes().size(), 1u);
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(fake::SwapCount(), 0);
    EXPECT_EQ(fake::Window(), nullptr);
    ASSERT_FALSE(fake::DisplayChanges().empty());
    EXPECT_TRUE(fake::DisplayChanges().back().restore);
    // The show count is back at 0, so hiding and showing the cursor are balanced on this path too.
    EXPECT_EQ(fake::ShowCursorCount(), 0);
}

TEST_F(StartupTest, TheIdleLoopRendersUntilEscapeThenTearsDownInOrder) {
    // The key is queued beforehand because Run does not return until the loop has ended. It is
    // delivered after the fifth swap, which fixes the number of frames.
    fake::QueueKeyDown(VK_ESCAPE, false, false, /*afterSwaps=*/5);
    CMainApp app;
    ASSERT_TRUE(app.InitInstance());
    // Read now, because the window is gone once Run returns.
    const HGLRC context = static_cast<CMainFrame*>(app.m_pMainWnd)->m_hRC;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(fake::SwapCount(), 5);
    // Each frame clears the window and one render texture; the first frame clears both.
    EXPECT_EQ(recgl::Count("glClear"), 5 + 6);
    EXPECT_EQ(fake::Window(), nullptr);

    // Teardown: the textures (render textures delete their own contexts) while the window's
    // context is current, then that context released and deleted, the DC released, the desktop
    // mode, the cursor, the window.
    const auto names = CallNames();
    const auto& calls = fake::Calls();
    int release = -1;
    // Searches backwards for the last call that makes no context current. An earlier one need not
    // belong to the teardown of the window.
    for (int i = int(calls.size()) - 1; i >= 0 && release < 0; --i) {
        if (calls[i].name == "wglMakeCurrent" && calls[i].args == std::vector<std::intptr_t>{0, 0}) release = i;
    }
    ASSERT_GE(release, 0);
    int at = release;
    for (const char* step : {"wglDeleteContext", "ReleaseDC", "ChangeDisplaySettings", "ShowCursor", "DestroyWindow"}) {
        // Starting at the final release skips the contexts that the render textures deleted before
        // it.
        const int found = Find(names, step, at);
        ASSERT_GE(found, 0) << step << " missing or out of order";
        at = found + 1;
    }
    // The first deletion after the release has to be of the window's own context, not of a render
    // texture's.
    EXPECT_EQ(calls[Find(names, "wglDeleteContext", release)].args[0], reinterpret_cast<std::intptr_t>(context));
}

TEST_F(StartupTest, OnIdleAlwaysAsksForMoreIdleTime) {
    CMainApp app;
    ASSERT_TRUE(app.InitInstance());
    // Each direct call renders one frame whatever the count is, hence four swaps below. A false
    // result would let the idle loop stop asking for frames.
    for (LONG count : {0L, 1L, 7L, 100000L}) EXPECT_TRUE(app.OnIdle(count));
    EXPECT_EQ(fake::SwapCount(), 4);
    // Run is not called in this test, so nothing has closed the window; the fixture's pointer is
    // set to the frame that still exists.
    frame = static_cast<CMainFrame*>(app.m_pMainWnd);
}

TEST_F(StartupTest, NoContextGivesAMessageAndAFailureExit) {
    fake::SetContextCreationFails(true);
    CMainApp app;
    // As with a missing extension, InitInstance succeeds and the failure comes out of Run as
    // status 1.
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(fake::MessageBoxes().size(), 1u);
    EXPECT_EQ(fake::MessageBoxes()[0].caption, "OpenGL error");
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(fake::SwapCount(), 0);
    // No context was made, so the teardown must not try to delete one.
    EXPECT_EQ(fake::CountCalls("wglDeleteContext"), 0);
}

TEST_F(StartupTest, NoWindowMeansInitInstanceFails) {
    fake::SetWindowCreationFails(true);
    CMainApp app;
    // Unlike a missing context or extension, a missing window ends start-up at once, and no main
    // window pointer is left behind.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(fake::DisplayChanges().back().restore) << "the start-up mode switch is undone";
}

}  // namespace
