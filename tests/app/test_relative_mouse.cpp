// Mouse look where the pointer cannot be warped: relative motion turns the camera by the same
// 0.1 degree per pixel, and where warping works the recentring stays as it was.
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "tests/app/frame_fixture.h"

namespace {

class RelativeMouseTest : public FrameTest {
protected:
    void Key(UINT message, UINT key, bool alt = false) {
        frame->SendMessage(message, key, fake::KeyFlags(false, alt, message == WM_KEYUP));
    }
    void Motion(int dx, int dy) { frame->SendMessage(WM_INPUT, 0, MAKELPARAM(WORD(dx), WORD(dy))); }
    void MoveTo(int x, int y) { frame->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(WORD(x), WORD(y))); }
};

TEST_F(RelativeMouseTest, WhereTheWarpFailsRelativeMotionTurnsByTheSameDegreesPerPixel) {
    // The same hand movement on both kinds of display: 7 right and 4 up, then 3 left.
    MakeFrame();
    ASSERT_FALSE(fake::RelativeMouseMode());
    MoveTo(512 + 7, 384 - 4);
    MoveTo(512, 384);  // the warp's own message
    MoveTo(512 - 3, 384);
    const float warpedPitch = frame->m_cameraPitch;
    const float warpedYaw = frame->m_cameraYaw;
    EXPECT_EQ(fake::CountCalls("SetRelativeMouseMode"), 0);
    Close();

    fake::Reset();
    SetUp();
    fake::SetCursorWarpFails(true);
    MakeFrame();
    ASSERT_NE(frame->m_renderer, nullptr);
    EXPECT_TRUE(frame->m_relativeMouse);
    EXPECT_TRUE(fake::RelativeMouseMode()) << "mouse look starts in relative mode";
    Motion(7, -4);
    Motion(-3, 0);
    EXPECT_FLOAT_EQ(frame->m_cameraYaw, warpedYaw);
    EXPECT_FLOAT_EQ(frame->m_cameraPitch, warpedPitch);
    EXPECT_FLOAT_EQ(frame->m_cameraYaw, -48.0f + 0.4f);
    EXPECT_FLOAT_EQ(frame->m_cameraPitch, 30.0f + 0.4f);  // vertical inverted
    // Positions mean nothing in relative mode: they neither turn the camera nor warp.
    MoveTo(900, 100);
    EXPECT_FLOAT_EQ(frame->m_cameraYaw, warpedYaw);
    EXPECT_TRUE(fake::CursorPositions().empty());
}

TEST_F(RelativeMouseTest, RelativeModeFollowsMouseLookOnAndOff) {
    fake::SetCursorWarpFails(true);
    MakeFrame();
    ASSERT_TRUE(fake::RelativeMouseMode());
    Key(WM_SYSKEYDOWN, VK_RETURN, true);  // into a window: mouse look stays
    EXPECT_TRUE(fake::RelativeMouseMode());
    Key(WM_KEYDOWN, VK_ESCAPE);  // mouse look ends: the pointer is free again
    EXPECT_FALSE(frame->m_mouseCaptured);
    EXPECT_FALSE(fake::RelativeMouseMode());
    Motion(50, 0);  // a free pointer turns nothing
    EXPECT_FLOAT_EQ(frame->m_cameraYaw, -48.0f);
    frame->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    frame->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_TRUE(frame->m_mouseCaptured);
    EXPECT_TRUE(fake::RelativeMouseMode());
    Key(WM_SYSKEYDOWN, VK_RETURN, true);  // back to full screen, then the focus goes
    frame->SendMessage(WM_KILLFOCUS);
    EXPECT_FALSE(fake::RelativeMouseMode());
}

TEST_F(RelativeMouseTest, AskedForWhereWarpingWorksAndTakenWhenAWarpStartsFailing) {
    MakeFrame();
    frame->UseRelativeMouse();  // --relative-mouse
    EXPECT_TRUE(fake::RelativeMouseMode());
    Motion(10, 0);
    EXPECT_FLOAT_EQ(frame->m_cameraYaw, -47.0f);
    EXPECT_TRUE(fake::CursorPositions().size() <= 1u);  // the constructor's centring only
    Close();

    fake::Reset();
    SetUp();
    MakeFrame();
    fake::SetCursorWarpFails(true);  // the warp worked at start-up, fails now
    MoveTo(512 + 5, 384);
    EXPECT_FLOAT_EQ(frame->m_cameraYaw, -47.5f);
    EXPECT_TRUE(fake::RelativeMouseMode());
    MoveTo(512 + 5, 384);  // the pointer did not come back: its position counts no more
    EXPECT_FLOAT_EQ(frame->m_cameraYaw, -47.5f);
}

}  // namespace
