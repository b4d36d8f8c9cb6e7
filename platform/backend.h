// What a backend provides to the framework (platform/framework.cpp), besides the functions of
// win32.h and wgl.h. Both backends (sdl2/ and fake/) implement every function here; a program
// links exactly one of them.
#pragma once

#include "platform/win32.h"

class CWnd;

namespace platform {

// Makes the native window for `owner` from the creation arguments: at (cs.x, cs.y), cs.cx by
// cs.cy, titled cs.lpszName, borderless, hidden until ShowNativeWindow. Returns null on failure,
// after writing the reason to stderr (for example: no display could be opened).
HWND CreateNativeWindow(CWnd* owner, const CREATESTRUCT& cs);
void DestroyNativeWindow(HWND window);
// The CWnd a native window was made for, or null.
CWnd* WindowOwner(HWND window);

void ShowNativeWindow(HWND window, int command);
void RaiseNativeWindow(HWND window);
void FocusNativeWindow(HWND window);
void MoveNativeWindow(HWND window, int x, int y, int width, int height);
void NativeClientToScreen(HWND window, POINT* point);
// Blocks until dismissed; returns IDOK, or -1 when no box could be shown.
int ShowMessageBox(HWND window, const char* text, const char* caption, UINT type);

// Takes the next pending input message (keys, mouse, focus, close requests), translated into a
// window message. FALSE when none is pending.
BOOL PollInputMessage(MSG* message);
// Blocks until input is pending.
void WaitInputMessage();

}  // namespace platform
