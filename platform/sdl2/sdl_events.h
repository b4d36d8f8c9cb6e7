// SDL events as window messages: the pure part of the SDL2 backend's input, testable without a
// display.
//
//   SDL_KEYDOWN/UP        WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP while Alt is held (and for Alt
//                         itself); wParam the virtual key, lParam repeat count 1 and the KF_*
//                         flags in its high word. Keys without a virtual key are dropped.
//   SDL_MOUSEMOTION       WM_MOUSEMOVE, wParam MK_LBUTTON while the left button is held
//   SDL_MOUSEBUTTONDOWN/UP (left) WM_LBUTTONDOWN/UP; lParam of mouse messages MAKELPARAM(x, y),
//                         client coordinates
//   window focus lost / gained  WM_KILLFOCUS / WM_SETFOCUS
//   window close, SDL_QUIT      WM_CLOSE
#pragma once

#include <SDL.h>

#include "platform/win32.h"

namespace sdl2 {

// The virtual-key code of an SDL key, or 0 for keys the application has no code for.
UINT VirtualKeyFromKeycode(SDL_Keycode key);

// Fills `message` (for `window`) and returns true when the event is one of those above.
bool TranslateEvent(const SDL_Event& event, HWND window, MSG* message);

}  // namespace sdl2
