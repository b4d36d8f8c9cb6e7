// The fake backend: what unit tests use in place of SDL2.
//
// It keeps one window at a time, replays scripted input messages, offers a scripted list of
// display modes and a clock the test sets, and records every platform call it receives in one
// ordered log (name and integer arguments), with typed views of the ones tests look at most.
// GL itself is not here: tests link the recording GL (tests/support) in place of libGL, and
// wglGetProcAddress hands out the resolver's answers for non-WGL names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wgl.h"

namespace fake {

struct Call {
    std::string name;                // the platform function, e.g. "ShowCursor"
    std::vector<std::intptr_t> args;  // its integer arguments (handles as integers)
};

struct DisplayChange {
    bool restore;  // ChangeDisplaySettings(nullptr, 0)
    DEVMODE mode;  // the mode asked for, when not restore
    DWORD flags;
};

struct MessageBoxShown {
    std::string caption;
    std::string text;
    UINT type;
};

// --- Setting up ---------------------------------------------------------------------------
// Back to the start state: no window, empty logs and scripts, cursor count 0, default clock
// (performance counter 1,000,000,000 Hz; both counters 0 and still), no modes, context and
// window creation succeed, WGL extension string "WGL_ARB_extensions_string
// WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture".
void Reset();

// Modes EnumDisplaySettings returns, in order.
void SetDisplayModes(const std::vector<DEVMODE>& modes);
DEVMODE Mode(DWORD width, DWORD height, DWORD bits, DWORD refresh);
// SetCursorPos fails (and moves nothing), as where the pointer cannot be warped.
void SetCursorWarpFails(bool fails);
// What ChangeDisplaySettings with a mode returns (DISP_CHANGE_SUCCESSFUL by default).
void SetChangeDisplayResult(LONG result);

// The client size GetClientRect reports from now on (as a full screen of another size gives);
// (0, 0): the window's own size again.
void SetClientSize(int width, int height);
// Whether SetOffscreenTarget succeeds (it does by default).
void SetOffscreenTargetFails(bool fails);

// Failures to simulate.
void SetWindowCreationFails(bool fails);
void SetContextCreationFails(bool fails);  // wglCreateContext returns null

// Answers wglGetProcAddress for non-WGL names (null by default).
using ProcResolver = PROC (*)(const char* name);
void SetProcResolver(ProcResolver resolver);
// What wglGetExtensionsStringARB returns.
void SetWGLExtensionString(const char* extensions);

// --- Input --------------------------------------------------------------------------------
// Queues an input message for the window (hwnd is filled in when it is taken). With
// `afterSwaps`, the message is held back until that many SwapBuffers calls have been made in all.
// Messages that are due wait together as in the real backend: consecutive mouse moves merge into
// the latest (platform/input_queue.h).
void QueueInput(UINT message, WPARAM wParam, LPARAM lParam, int afterSwaps = 0);
// Shorthands building the Win32 parameters.
void QueueKeyDown(UINT key, bool repeat = false, bool alt = false, int afterSwaps = 0);
void QueueKeyUp(UINT key, bool alt = false, int afterSwaps = 0);
LPARAM KeyFlags(bool repeat, bool alt, bool up);  // lParam of a key message

// --- Clock --------------------------------------------------------------------------------
void SetPerformanceFrequency(std::int64_t countsPerSecond);
// Each read returns the current value, then adds the step.
void SetPerformanceCounter(std::int64_t value, std::int64_t stepPerRead = 0);
void SetTimeStamp(std::uint64_t value, std::uint64_t stepPerRead = 0);

// --- What happened ------------------------------------------------------------------------
const std::vector<Call>& Calls();
int CountCalls(const char* name);
int ShowCursorCount();                             // the display counter now
bool RelativeMouseMode();                          // as SetRelativeMouseMode set it last
const std::vector<POINT>& CursorPositions();       // SetCursorPos, in order
const std::vector<RECT>& WindowMoves();            // MoveWindow, as rectangles
const std::vector<DisplayChange>& DisplayChanges();  // ChangeDisplaySettings, in order
const std::vector<MessageBoxShown>& MessageBoxes();
int SwapCount();
// The integer attribute lists of the last wglChoosePixelFormatARB and wglCreatePbufferARB, as
// name, value pairs up to the terminating 0 (not included).
const std::vector<int>& LastPixelFormatAttributes();
const std::vector<int>& LastPbufferAttributes();

// The current window (null when none), and its state.
HWND Window();
bool WindowVisible();
RECT WindowRect();
std::string WindowTitle();
HGLRC CurrentContext();
// The size of the off-screen target set last ((0, 0): none, drawing goes to the window).
POINT OffscreenTargetSize();

}  // namespace fake
