/*
 * Puts the fake platform, the recording GL and the frame's static state back to a known start
 * before each test, and closes the window afterwards. The driver's extensions and the display mode
 * are set up before MakeFrame, so a test can change them in between.
 */
#include "tests/app/frame_fixture.h"

#include <GL/gl.h>

#include "gl/extensions.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/recording_gl.h"

const char* const kCompleteGLExtensions =
    "GL_ARB_multitexture GL_ARB_texture_env_combine GL_ARB_texture_env_crossbar GL_ARB_texture_env_dot3 "
    "GL_ATI_fragment_shader GL_EXT_texture3D GL_EXT_texture_edge_clamp GL_SGIS_generate_mipmap "
    "WGL_EXT_extensions_string";

void FrameTest::SetUp() {
    DispatchPendingMessages();  // nothing left over from an earlier test
    fake::Reset();
    recgl::Reset();
    ResetExtensionsForTesting();
    fake::SetProcResolver(recgl::GetProcAddress);
    recgl::SetString(GL_EXTENSIONS, kCompleteGLExtensions);
    fake::SetDisplayModes({fake::Mode(1024, 768, 32, 85)});
    // Process-wide state of the frame: back to program start.
    CMainFrame::s_recentreToggle = false;
    CMainFrame::s_frameCount = 0;
    CMainFrame::s_fpsHistory = FrameRateHistory{};
}

void FrameTest::TearDown() {
    Close();
    DispatchPendingMessages();
}

CMainFrame& FrameTest::MakeFrame() {
    frame = new CMainFrame;
    return *frame;
}

void FrameTest::Close() {
    // Skipped when the test has already destroyed the window. The pointer is dropped either way,
    // because the frame deletes itself.
    if (frame && fake::Window()) frame->SendMessage(WM_CLOSE);
    frame = nullptr;
}

int FrameTest::DispatchPending() {
    // Stays -1 unless the dispatch takes a WM_QUIT.
    int exitCode = -1;
    DispatchPendingMessages(&exitCode);
    return exitCode;
}
