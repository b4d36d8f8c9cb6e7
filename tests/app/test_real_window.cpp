// What the shell must get right on a real desktop, on the fakes: motion arriving in bursts, mouse
// look starting away from the centre, a drawable of another size than asked for, captures into
// their own picture, and termination signals.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/main_app.h"
#include "platform/fake/fake_platform.h"
#include "platform/termination.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

LPARAM Point(int x, int y) { return MAKELPARAM(WORD(x), WORD(y)); }

class RealWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        ASSERT_NE(frame->m_renderer, nullptr);
    }
    // The last glViewport call since `mark`.
    std::vector<double> LastViewport(std::size_t mark) {
        const auto calls = recgl::CallsTo("glViewport", mark);
        return calls.empty() ? std::vector<double>{} : calls.back().args;
    }
};

TEST_F(RealWindowTest, ABurstOfMotionBetweenFramesTurnsByTheDistanceMoved) {
    // Ten 10-pixel moves waiting together reach the frame as one message: 100 pixels, 10 degrees,
    // and one recentre. Handed on one by one, every message would count from the centre again.
    const float yaw = frame->m_cameraYaw;
    const std::size_t warps = fake::CursorPositions().size();
    for (int i = 1; i <= 10; ++i) fake::QueueInput(WM_MOUSEMOVE, 0, Point(512 + 10 * i, 384));
    DispatchPending();
    EXPECT_FLOAT_EQ(frame->m_cameraYaw - yaw, 10.0f);
    EXPECT_EQ(fake::CursorPositions().size(), warps + 1);
}

TEST_F(RealWindowTest, MouseLookRecentresWhateverTheMessagePattern) {
    // The warp's own message merged with real motion: the toggle alone would skip the recentre
    // and count the next motion twice.
    const float yaw = frame->m_cameraYaw;
    frame->SendMessage(WM_MOUSEMOVE, 0, Point(522, 384));  // recentred
    frame->SendMessage(WM_MOUSEMOVE, 0, Point(532, 384));  // warp message merged with 20 more
    ASSERT_EQ(fake::CursorPositions().back().x, 512) << "off the centre: put back";
    frame->SendMessage(WM_MOUSEMOVE, 0, Point(522, 384));
    EXPECT_FLOAT_EQ(frame->m_cameraYaw - yaw, 4.0f);
    const std::size_t warps = fake::CursorPositions().size();
    frame->SendMessage(WM_MOUSEMOVE, 0, Point(512, 384));  // the warp's own message: no offset
    EXPECT_EQ(fake::CursorPositions().size(), warps) << "no warp for a message at the centre";
}

TEST_F(RealWindowTest, MouseLookStartsWithTheCursorAtTheCentre) {
    frame->SendMessage(WM_SYSKEYDOWN, VK_RETURN, fake::KeyFlags(false, true, false));
    frame->SendMessage(WM_KEYDOWN, VK_ESCAPE, fake::KeyFlags(false, false, false));  // free cursor
    ASSERT_FALSE(frame->m_mouseCaptured);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(100, 100));
    frame->SendMessage(WM_LBUTTONUP, 0, Point(100, 100));
    ASSERT_TRUE(frame->m_mouseCaptured);
    ASSERT_FALSE(fake::CursorPositions().empty());
    EXPECT_EQ(fake::CursorPositions().back().x, 512);
    EXPECT_EQ(fake::CursorPositions().back().y, 384);
    // The first motion turns by what the mouse moved, not by where the click was.
    const float yaw = frame->m_cameraYaw;
    const float pitch = frame->m_cameraPitch;
    frame->SendMessage(WM_MOUSEMOVE, 0, Point(522, 384));
    EXPECT_FLOAT_EQ(frame->m_cameraYaw - yaw, 1.0f);
    EXPECT_FLOAT_EQ(frame->m_cameraPitch, pitch);
}

TEST_F(RealWindowTest, ADragOfCoalescedMovesFollowsThePointerExactly) {
    frame->SendMessage(WM_SYSKEYDOWN, VK_RETURN, fake::KeyFlags(false, true, false));
    frame->SendMessage(WM_KEYDOWN, VK_ESCAPE, fake::KeyFlags(false, false, false));
    fake::QueueInput(WM_LBUTTONDOWN, MK_LBUTTON, Point(100, 100));
    for (int i = 1; i <= 20; ++i) fake::QueueInput(WM_MOUSEMOVE, MK_LBUTTON, Point(100 + 10 * i, 100 + 5 * i));
    fake::QueueInput(WM_LBUTTONUP, 0, Point(300, 200));
    DispatchPending();
    EXPECT_EQ(frame->m_windowRect.left, 200);
    EXPECT_EQ(frame->m_windowRect.top, 100);
    EXPECT_EQ(fake::WindowRect().left, 200);
    EXPECT_FALSE(frame->m_mouseCaptured) << "a drag is no click";
}

TEST_F(RealWindowTest, TheViewportFollowsTheDrawableAndKeepsThePictureWhole) {
    const struct {
        int clientWidth, clientHeight;
        double x, y, width, height;
    } cases[] = {
        {1024, 768, 0, 0, 1024, 768},    // the mode exists: the window's own size
        {1280, 1024, 0, 32, 1280, 960},  // a bigger screen: 4:3, centred, bars above and below
        {1920, 1080, 240, 0, 1440, 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientWidth);
        fake::SetClientSize(c.clientWidth, c.clientHeight);
        const std::size_t mark = recgl::Mark();
        frame->RenderFrame();
        EXPECT_EQ(LastViewport(mark), (std::vector<double>{c.x, c.y, c.width, c.height}));
    }
}

TEST_F(RealWindowTest, ATerminationSignalClosesInOrderWithStatus128PlusTheSignal) {
    CMainApp app;  // the frame above is the main window
    app.m_pMainWnd = frame;
    platform::CatchTerminationSignals();
    std::raise(SIGTERM);
    const int status = app.Run();
    platform::ClearTerminationSignal();
    frame = nullptr;  // closed and deleted by the loop
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(fake::Window(), nullptr);
    ASSERT_FALSE(fake::DisplayChanges().empty());
    EXPECT_TRUE(fake::DisplayChanges().back().restore) << "the desktop mode is restored";
    EXPECT_EQ(fake::CurrentContext(), nullptr) << "torn down as WM_CLOSE does";
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace

// A capture draws into its own picture of the asked size and reads it from there.
TEST_F(FrameTest, CaptureDrawsIntoItsOwnPictureOfTheAskedSize) {
    const std::string path = testing::TempDir() + "waterroom-size-capture.png";
    std::string capture = "--capture=" + path;
    std::string size = "--size=320x200";
    std::string frames = "--frames=2";
    char program[] = "waterroom";
    char* argv[] = {program, capture.data(), size.data(), frames.data()};
    CMainApp app;
    app.m_argc = 4;
    app.m_argv = argv;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(fake::OffscreenTargetSize().x, 320);
    EXPECT_EQ(fake::OffscreenTargetSize().y, 200);
    const std::size_t mark = recgl::Mark();
    EXPECT_EQ(app.Run(), 0);
    const auto viewports = recgl::CallsTo("glViewport", mark);
    ASSERT_FALSE(viewports.empty());
    EXPECT_EQ(viewports.back().args, (std::vector<double>{0, 0, 320, 200}));
    const auto reads = recgl::CallsTo("glReadPixels", mark);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args[2], 320);
    EXPECT_EQ(reads[0].args[3], 200);
    std::remove(path.c_str());
}

TEST_F(FrameTest, ACaptureWithoutItsOwnPictureFailsInsteadOfReadingTheScreen) {
    fake::SetOffscreenTargetFails(true);
    std::string capture = "--capture=" + testing::TempDir() + "never-written.png";
    char program[] = "waterroom";
    char* argv[] = {program, capture.data()};
    CMainApp app;
    app.m_argc = 2;
    app.m_argv = argv;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(fake::SwapCount(), 0);
}
