// The input handlers, driven through the window's message map on the fake platform.
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "tests/app/frame_fixture.h"

namespace {

class InputTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        ASSERT_NE(fake::Window(), nullptr);
        ASSERT_NE(frame->m_renderer, nullptr);
    }

    void Key(UINT message, UINT key, bool repeat = false, bool alt = false) {
        const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
        frame->SendMessage(message, key, fake::KeyFlags(repeat, alt, up));
    }
    void AltEnter(bool repeat = false) { Key(WM_SYSKEYDOWN, VK_RETURN, repeat, true); }
    void Mouse(UINT message, int x, int y) { frame->SendMessage(message, 0, MAKELPARAM(WORD(x), WORD(y))); }

    // From the start (full screen, mouse look) to windowed with a free cursor.
    void GoWindowedFree() {
        AltEnter();
        Key(WM_KEYDOWN, VK_ESCAPE);
        ASSERT_FALSE(frame->m_fullScreen);
        ASSERT_FALSE(frame->m_mouseCaptured);
    }
};

TEST_F(InputTest, StartsFullScreenWithMouseLookAndTheCursorHidden) {
    EXPECT_TRUE(frame->m_fullScreen);
    EXPECT_TRUE(frame->m_mouseCaptured);
    EXPECT_EQ(fake::ShowCursorCount(), -1);
}

TEST_F(InputTest, AltEnterSwitchesOncePerPressNotPerRepeat) {
    fake::QueueKeyDown(VK_MENU, false, true);
    fake::QueueKeyDown(VK_RETURN, false, true);
    for (int i = 0; i < 5; ++i) fake::QueueKeyDown(VK_RETURN, true, true);  // held: auto-repeat
    DispatchPending();
    EXPECT_FALSE(frame->m_fullScreen);
    ASSERT_EQ(fake::CountCalls("ChangeDisplaySettings"), 2);  // start-up switch, then one restore
    EXPECT_TRUE(fake::DisplayChanges().back().restore);

    AltEnter();
    EXPECT_TRUE(frame->m_fullScreen);
    EXPECT_EQ(fake::CountCalls("ChangeDisplaySettings"), 3);
    EXPECT_FALSE(fake::DisplayChanges().back().restore);
}

TEST_F(InputTest, AltEnterMovesTheWindowAndTheCursorCentre) {
    frame->m_windowRect = RECT{100, 50, 1124, 818};
    AltEnter();
    EXPECT_FALSE(frame->m_fullScreen);
    EXPECT_TRUE(frame->m_mouseCaptured);  // mouse look stays on
    EXPECT_EQ(frame->m_centerX, 612);
    EXPECT_EQ(frame->m_centerY, 434);
    ASSERT_FALSE(fake::WindowMoves().empty());
    EXPECT_EQ(fake::WindowMoves().back().left, 100);
    EXPECT_EQ(fake::WindowMoves().back().top, 50);

    AltEnter();
    EXPECT_TRUE(frame->m_fullScreen);
    EXPECT_EQ(frame->m_centerX, 512);
    EXPECT_EQ(frame->m_centerY, 384);
    EXPECT_EQ(fake::WindowMoves().back().left, 0);
    EXPECT_EQ(fake::WindowMoves().back().right, 1024);
}

TEST_F(InputTest, OtherSystemKeysAndAltReleaseAreIgnored) {
    Key(WM_SYSKEYDOWN, VK_SPACE, false, true);
    Key(WM_SYSKEYDOWN, VK_RETURN, false, false);  // Return without Alt in the flags
    EXPECT_TRUE(frame->m_fullScreen);
    EXPECT_TRUE(frame->m_showFps);

    // A movement key released while Alt is held stays down.
    Key(WM_KEYDOWN, VK_LEFT);
    Key(WM_SYSKEYUP, VK_LEFT, false, true);
    EXPECT_TRUE(frame->m_keys[VK_LEFT]);
    Key(WM_KEYUP, VK_LEFT);
    EXPECT_FALSE(frame->m_keys[VK_LEFT]);
}

TEST_F(InputTest, SpaceAndDToggleOnEveryKeyDownIncludingRepeats) {
    Key(WM_KEYDOWN, VK_SPACE);
    EXPECT_FALSE(frame->m_showFps);
    Key(WM_KEYDOWN, VK_SPACE, true);
    EXPECT_TRUE(frame->m_showFps);
    Key(WM_KEYDOWN, 0x44);
    EXPECT_TRUE(frame->m_showRenderTextures);
    EXPECT_TRUE(frame->m_keys[0x44]);
}

TEST_F(InputTest, EscapeInEachState) {
    // Windowed with mouse look: ends mouse look, shows the cursor, does not close.
    AltEnter();
    Key(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(frame->m_mouseCaptured);
    EXPECT_EQ(fake::ShowCursorCount(), 0);
    EXPECT_EQ(DispatchPending(), -1);
    ASSERT_NE(fake::Window(), nullptr);

    // Windowed with a free cursor: closes.
    Key(WM_KEYDOWN, VK_ESCAPE);
    DispatchPending();  // the posted WM_CLOSE
    EXPECT_EQ(fake::Window(), nullptr);
    frame = nullptr;
}

TEST_F(InputTest, EscapeInFullScreenClosesAndRestoresTheDesktopOnce) {
    const int before = fake::CountCalls("ChangeDisplaySettings");
    Key(WM_KEYDOWN, VK_ESCAPE);
    DispatchPending();
    EXPECT_EQ(fake::Window(), nullptr);
    frame = nullptr;
    EXPECT_EQ(fake::CountCalls("ChangeDisplaySettings"), before + 1);
    EXPECT_TRUE(fake::DisplayChanges().back().restore);
    EXPECT_EQ(fake::ShowCursorCount(), 0);
}

TEST_F(InputTest, ClosingFromAWindowMakesNoDisplayChange) {
    GoWindowedFree();
    const int before = fake::CountCalls("ChangeDisplaySettings");
    Close();
    EXPECT_EQ(fake::CountCalls("ChangeDisplaySettings"), before);
    EXPECT_EQ(fake::ShowCursorCount(), 1) << "OnClose shows the cursor once more";
}

TEST_F(InputTest, MouseLookTurnsTheCameraAndRecentresEverySecondMessage) {
    const float yaw = frame->m_cameraYaw;
    const float pitch = frame->m_cameraPitch;
    const int offsets[3] = {5, 0, 5};
    const float expectedYaw[3] = {0.5f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        Mouse(WM_MOUSEMOVE, 512 + offsets[i], 384);
        EXPECT_FLOAT_EQ(frame->m_cameraYaw - yaw, expectedYaw[i]) << "message " << i;
    }
    EXPECT_FLOAT_EQ(frame->m_cameraPitch, pitch);
    // The constructor centred the cursor; then the first and the third message put it back.
    ASSERT_EQ(fake::CursorPositions().size(), 3u);
    EXPECT_EQ(fake::CursorPositions()[1].x, 512);
    EXPECT_EQ(fake::CursorPositions()[2].y, 384);

    // Vertical motion, inverted: moving down turns the pitch up by 0.1 per pixel.
    Mouse(WM_MOUSEMOVE, 512, 394);
    EXPECT_FLOAT_EQ(frame->m_cameraPitch, pitch - 1.0f);
}

TEST_F(InputTest, MouseLookUsesScreenCoordinatesOfTheMovedWindow) {
    frame->m_windowRect = RECT{200, 100, 1224, 868};
    AltEnter();  // windowed at 200,100; centre 712,484
    const float yaw = frame->m_cameraYaw;
    Mouse(WM_MOUSEMOVE, 512 + 10, 384);  // client point -> screen 722,484
    EXPECT_FLOAT_EQ(frame->m_cameraYaw - yaw, 1.0f);
    EXPECT_EQ(fake::CursorPositions().back().x, 712);
}

TEST_F(InputTest, ClickStartsMouseLookButADragMovesTheWindow) {
    GoWindowedFree();
    const int hides = fake::ShowCursorCount();

    // A drag: the window follows, mouse look does not start.
    Mouse(WM_LBUTTONDOWN, 100, 100);
    Mouse(WM_MOUSEMOVE, 130, 90);
    EXPECT_EQ(frame->m_windowRect.left, 30);
    EXPECT_EQ(frame->m_windowRect.top, -10);
    EXPECT_EQ(frame->m_centerX, 30 + 512);
    EXPECT_EQ(frame->m_centerY, -10 + 384);
    EXPECT_EQ(fake::WindowMoves().back().left, 30);
    Mouse(WM_LBUTTONUP, 100, 100);
    EXPECT_FALSE(frame->m_mouseCaptured);
    EXPECT_EQ(fake::ShowCursorCount(), hides);

    // Motion without the button does nothing.
    Mouse(WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(frame->m_windowRect.left, 30);

    // A click without motion: mouse look, cursor hidden.
    Mouse(WM_LBUTTONDOWN, 100, 100);
    Mouse(WM_LBUTTONUP, 100, 100);
    EXPECT_TRUE(frame->m_mouseCaptured);
    EXPECT_EQ(fake::ShowCursorCount(), hides - 1);
}

TEST_F(InputTest, AClickInFullScreenChangesNothingThatMatters) {
    const size_t moves = fake::WindowMoves().size();
    Mouse(WM_LBUTTONDOWN, 10, 10);
    Mouse(WM_LBUTTONUP, 10, 10);
    EXPECT_TRUE(frame->m_fullScreen);
    EXPECT_TRUE(frame->m_mouseCaptured);
    EXPECT_EQ(fake::WindowMoves().size(), moves);
    EXPECT_EQ(fake::ShowCursorCount(), -1);
}

TEST_F(InputTest, FocusLossLeavesFullScreenOnlyFromFullScreen) {
    frame->SendMessage(WM_KILLFOCUS);
    EXPECT_FALSE(frame->m_fullScreen);
    EXPECT_FALSE(frame->m_mouseCaptured);
    EXPECT_TRUE(fake::DisplayChanges().back().restore);
    EXPECT_EQ(fake::ShowCursorCount(), 0);

    const size_t changes = fake::DisplayChanges().size();
    frame->SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(fake::DisplayChanges().size(), changes);
    EXPECT_EQ(fake::ShowCursorCount(), 0);
}

TEST_F(InputTest, TheCursorShowsExactlyWhenMouseLookIsOff) {
    // Windowed mouse look -> full screen -> windowed -> Esc: the cursor must be visible again.
    AltEnter();
    AltEnter();
    AltEnter();
    Key(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(frame->m_mouseCaptured);
    EXPECT_EQ(fake::ShowCursorCount(), 0);
}

}  // namespace
