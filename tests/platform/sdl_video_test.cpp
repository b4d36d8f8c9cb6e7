// Video start, windows, cursor, display modes, message box and clocks of the SDL2 backend.
// All run on SDL's offscreen driver (no X server); what needs a real display is tested with
// the program under Xvfb.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl2/sdl_display_modes.h"
#include "platform/sdl2/sdl_internal.h"
#include "tests/support/offscreen_gl.h"

namespace {

// Without a display, and with offscreen not asked for, SDL would still come up on its
// offscreen driver; the layer must refuse that loudly instead of running invisibly, and say
// what works instead.
TEST(SdlVideoStartDeathTest, NoDisplayIsReportedNotRunInvisibly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: video not yet started
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            setenv("DISPLAY", ":31999", 1);  // no server there
            CWnd owner;
            CREATESTRUCT cs{};
            cs.cx = 8;
            cs.cy = 8;
            HWND window = platform::CreateNativeWindow(&owner, cs);
            std::_Exit(window == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "cannot open a display: no X server answers at DISPLAY=:31999\n.*scripts/run-demo.sh.*"
        "SDL_VIDEODRIVER=offscreen waterroom --capture");
}

TEST(SdlCursor, SdlCursorFollowsTheDisplayCounterCrossingZero) {
    OffscreenGL gl;  // video running
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    const int start = ShowCursor(TRUE) - 1;
    ASSERT_EQ(ShowCursor(FALSE), start);
    ASSERT_EQ(start, 0) << "another test left the cursor counter moved";
    const struct {
        BOOL show;
        int count;
        bool shown;
    } steps[] = {
        {FALSE, -1, false}, {FALSE, -2, false}, {TRUE, -1, false},
        {TRUE, 0, true},    {TRUE, 1, true},    {FALSE, 0, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.count);
        EXPECT_EQ(ShowCursor(s.show), s.count);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), s.shown ? SDL_ENABLE : SDL_DISABLE);
    }
}

TEST(SdlDisplayModes, BitsPerPixelCountBytesAsWindowsDoes) {
    const struct {
        Uint32 format;
        DWORD bits;
    } cases[] = {
        {SDL_PIXELFORMAT_RGB888, 32},  // what X servers at depth 24 report
        {SDL_PIXELFORMAT_ARGB8888, 32},
        {SDL_PIXELFORMAT_RGB24, 24},
        {SDL_PIXELFORMAT_RGB565, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        const SDL_DisplayMode mode{c.format, 1024, 768, 85, nullptr};
        const DEVMODE dm = sdl2::DevModeFromDisplayMode(mode);
        EXPECT_EQ(dm.dmBitsPerPel, c.bits);
        EXPECT_EQ(dm.dmPelsWidth, 1024u);
        EXPECT_EQ(dm.dmPelsHeight, 768u);
        EXPECT_EQ(dm.dmDisplayFrequency, 85u);
        EXPECT_EQ(dm.dmFields, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY);
    }
}

TEST(SdlDisplayModes, EnumerationEndsAfterTheLastMode) {
    OffscreenGL gl;
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    DEVMODE mode{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, 0, &mode));
    EXPECT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    DWORD count = 0;
    while (count < 1000 && EnumDisplaySettings(nullptr, count, &mode)) ++count;
    EXPECT_LT(count, 1000u);
    EXPECT_FALSE(EnumDisplaySettings("\\\\.\\DISPLAY2", 0, &mode)) << "only the primary display";
    EXPECT_FALSE(EnumDisplaySettings(nullptr, 0, nullptr));
}

SDL_Window* SdlWindow(HWND window) { return window->sdl; }  // the backend's own handle

// The application switches the mode before its window exists, and later restores the desktop
// after moving the window to its windowed place.
TEST(SdlDisplayModes, ChangeBeforeTheWindowIsAppliedAtCreationAndRestoreGoesBackToTheWindowedRect) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DEVMODE current{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &current));
    ASSERT_EQ(ChangeDisplaySettings(&current, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);

    OffscreenGL gl(64, 48);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    SDL_Window* window = SdlWindow(gl.Window());
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);

    platform::MoveNativeWindow(gl.Window(), 10, 20, 50, 40);
    ASSERT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{10, 20, 50, 40}));

    // With the window: straight to full screen, and back.
    ASSERT_EQ(ChangeDisplaySettings(&current, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    ASSERT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

TEST(SdlDisplayModes, ABitDepthTheDisplayLacksIsABadMode) {
    OffscreenGL gl;
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    DEVMODE mode{};
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    mode.dmBitsPerPel += 8;
    EXPECT_EQ(ChangeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(SDL_GetWindowFlags(SdlWindow(gl.Window())) & SDL_WINDOW_FULLSCREEN);
}

TEST(SdlWindows, ClientPointsAreOffsetByTheWindowPosition) {
    OffscreenGL gl;
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    platform::MoveNativeWindow(gl.Window(), 30, 40, 64, 48);
    POINT p{5, 6};
    platform::NativeClientToScreen(gl.Window(), &p);
    EXPECT_EQ(p.x, 35);
    EXPECT_EQ(p.y, 46);
}

// SDL's queue → the message loop: events reach the window they are for, events with no
// message are skipped, and what WaitInputMessage waited for is the next message taken.
TEST(SdlInput, QueuedEventsArriveAsMessagesForTheirWindow) {
    OffscreenGL gl;
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    MSG m{};
    while (platform::PollInputMessage(&m)) {
    }
    const Uint32 id = SDL_GetWindowID(SdlWindow(gl.Window()));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.windowID = id + 1000;  // not one of ours
    other.key.keysym.sym = SDLK_SPACE;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (SDL_Event* e : {&other, &text, &key, &quit}) ASSERT_EQ(SDL_PushEvent(e), 1);

    ASSERT_TRUE(platform::PollInputMessage(&m));
    EXPECT_EQ(m.hwnd, gl.Window());
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, VK_ESCAPE);
    platform::WaitInputMessage();  // the quit request is pending: returns at once
    ASSERT_TRUE(platform::PollInputMessage(&m));
    EXPECT_EQ(m.hwnd, gl.Window());
    EXPECT_EQ(m.message, WM_CLOSE);
    EXPECT_FALSE(platform::PollInputMessage(&m));
}

TEST(SdlMessageBox, WithoutADisplayItReturnsAtOnce) {
    // Keep SDL's fallbacks from reaching any X server or desktop this test might see.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(platform::ShowMessageBox(nullptr, "text", "caption", MB_ICONERROR), -1);
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

TEST(SdlClocks, PerformanceCounterRunsInNanoseconds) {
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
    LARGE_INTEGER before{};
    LARGE_INTEGER after{};
    const std::uint64_t tscBefore = ReadTimeStampCounter();
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    EXPECT_GE(after.QuadPart - before.QuadPart, 20000000);
    EXPECT_GT(ReadTimeStampCounter(), tscBefore);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

}  // namespace
