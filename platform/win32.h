// Win32-shaped types, constants and functions used by the application shell.
//
// The application is written against these names (window messages, virtual keys, display modes,
// the cursor, device contexts, the performance counter). They are declared here from what the
// calling code needs, with the documented values, and implemented by a backend:
//   platform/sdl2/  the real one, on SDL2 and Mesa's OpenGL;
//   platform/fake/  for unit tests: scripted events, display modes and clock, a record of calls.
// Functions that need no backend (the message queue, OffsetRect) live in platform/framework.cpp.
#pragma once

#include <cstdint>

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Opaque handles. Each backend defines the structures behind them.
struct WindowHandle;
struct DeviceContext;
using HWND = WindowHandle*;
using HDC = DeviceContext*;

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Only the 64-bit view of the Win32 union is used.
struct LARGE_INTEGER {
    std::int64_t QuadPart;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Arguments of window creation, as PreCreateWindow sees and may change them.
struct CREATESTRUCT {
    void* lpCreateParams;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

// A display mode. Only the fields the shell reads or sets.
struct DEVMODE {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

// The classic pixel-format descriptor; its size is 40 bytes as callers state in nSize.
struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "descriptor layout");

// Window messages.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
// Mouse motion in relative mouse mode (see SetRelativeMouseMode): this layer's own form of the
// message, with wParam 0 and the motion in pixels as signed words in lParam (x low, y high),
// read with GET_X_LPARAM and GET_Y_LPARAM.
constexpr UINT WM_INPUT = 0x00FF;

// Key messages: lParam carries the repeat count in bits 0-15; its high word holds the flags.
constexpr UINT KF_ALTDOWN = 0x2000;  // Alt was held (context code)
constexpr UINT KF_REPEAT = 0x4000;   // the key was already down (auto-repeat)
constexpr UINT KF_UP = 0x8000;       // the key is being released

// Virtual-key codes.
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;  // Alt
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F12 = 0x7B;

// Mouse-message flags.
constexpr UINT MK_LBUTTON = 0x0001;

// Window styles.
constexpr LONG WS_POPUP = static_cast<LONG>(0x80000000u);
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr LONG WS_CLIPSIBLINGS = 0x04000000;
constexpr LONG WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Message boxes.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// Display settings.
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

// Pixel formats.
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

inline WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The signed client coordinates of a mouse message.
inline int GET_X_LPARAM(LPARAM v) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(v))); }
inline int GET_Y_LPARAM(LPARAM v) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(v))); }
inline LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// --- Cursor -------------------------------------------------------------------------------
// Display counter: FALSE decrements, TRUE increments; the cursor shows while it is >= 0.
// Returns the new count.
int ShowCursor(BOOL show);
// Moves the cursor to a point in screen coordinates. FALSE where the pointer cannot be warped
// (SDL on Wayland, for example).
BOOL SetCursorPos(int x, int y);
// Relative mouse mode on or off: while on, the pointer is hidden and held in the window, and
// mouse motion arrives as WM_INPUT messages with the distance moved instead of WM_MOUSEMOVE.
// For mouse look where the pointer cannot be warped back to a centre.
BOOL SetRelativeMouseMode(BOOL enable);

// --- Display modes ------------------------------------------------------------------------
// Mode `modeNum` (0, 1, ...) of the primary display, or ENUM_CURRENT_SETTINGS; FALSE past the last.
// `device` must be null (the primary display).
BOOL EnumDisplaySettings(const char* device, DWORD modeNum, DEVMODE* mode);
// With a mode and CDS_FULLSCREEN: switch the display (the window goes full screen in that mode).
// With (nullptr, 0): restore the desktop mode.
LONG ChangeDisplaySettings(DEVMODE* mode, DWORD flags);

// --- Messages (platform/framework.cpp) ----------------------------------------------------
// Queues a message for the window; it is dispatched by the message loop in posting order.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the message loop with this exit code once the queued messages are handled.
// A quit already pending keeps its code.
void PostQuitMessage(int exitCode);
BOOL OffsetRect(RECT* rect, int dx, int dy);

// --- Windows ------------------------------------------------------------------------------
// The client area: (0, 0) to the size of what the window shows now (in full screen, the size
// the screen gave it, which need not be the size asked for).
BOOL GetClientRect(HWND hwnd, RECT* rect);

// --- Device contexts and pixel formats ----------------------------------------------------
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// Returns a format index >= 1 that satisfies the descriptor, or 0 when none does.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL SwapBuffers(HDC dc);

// --- Clocks -------------------------------------------------------------------------------
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// The processor's time-stamp counter (what RDTSC reads); read through the layer so that tests
// and the capture mode can drive it.
std::uint64_t ReadTimeStampCounter();
// From now on ReadTimeStampCounter returns `value` (until the next call): a simulated clock.
void DriveTimeStampCounter(std::uint64_t value);

// --- Files (platform/win32_files.h) -------------------------------------------------------
#include "platform/win32_files.h"
