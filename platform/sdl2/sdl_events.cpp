// SDL events → window messages (see sdl_events.h).
#include "platform/sdl2/sdl_events.h"

namespace sdl2 {

namespace {

constexpr UINT VK_F1 = 0x70;

bool IsAltKey(SDL_Keycode key) { return key == SDLK_LALT || key == SDLK_RALT; }

// lParam of a key message: repeat count 1; the flags go in the high word. A release always has
// the previous-state bit, as the key was down before.
LPARAM KeyParam(bool repeat, bool alt, bool up) {
    DWORD flags = 0;
    if (repeat || up) flags |= KF_REPEAT;
    if (alt) flags |= KF_ALTDOWN;
    if (up) flags |= KF_UP;
    return static_cast<LPARAM>(1u | (flags << 16));
}

LPARAM PointParam(Sint32 x, Sint32 y) {
    // Negative coordinates wrap as in Win32; readers sign-extend each half.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

bool TranslateKey(const SDL_KeyboardEvent& key, MSG* message) {
    const UINT vk = VirtualKeyFromKeycode(key.keysym.sym);
    if (vk == 0) return false;
    const bool up = key.type == SDL_KEYUP;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || IsAltKey(key.keysym.sym);
    if (alt) {
        message->message = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    } else {
        message->message = up ? WM_KEYUP : WM_KEYDOWN;
    }
    message->wParam = vk;
    message->lParam = KeyParam(key.repeat != 0, alt, up);
    return true;
}

bool TranslateWindowEvent(const SDL_WindowEvent& window, MSG* message) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: message->message = WM_KILLFOCUS; return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: message->message = WM_SETFOCUS; return true;
    case SDL_WINDOWEVENT_CLOSE: message->message = WM_CLOSE; return true;
    default: return false;
    }
}

}  // namespace

UINT VirtualKeyFromKeycode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    switch (key) {
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    default: return 0;
    }
}

bool TranslateEvent(const SDL_Event& event, HWND window, MSG* message) {
    if (!message) return false;
    MSG out{window, 0, 0, 0};
    bool translated = false;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: translated = TranslateKey(event.key, &out); break;
    case SDL_MOUSEMOTION:
        if (SDL_GetRelativeMouseMode()) {  // the distance moved, not a position
            out.message = WM_INPUT;
            out.lParam = PointParam(event.motion.xrel, event.motion.yrel);
            translated = true;
            break;
        }
        out.message = WM_MOUSEMOVE;
        out.wParam = (event.motion.state & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0;
        out.lParam = PointParam(event.motion.x, event.motion.y);
        translated = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        // wParam is the button state after the event.
        out.message = event.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        out.wParam = event.type == SDL_MOUSEBUTTONDOWN ? MK_LBUTTON : 0;
        out.lParam = PointParam(event.button.x, event.button.y);
        translated = true;
        break;
    case SDL_WINDOWEVENT: translated = TranslateWindowEvent(event.window, &out); break;
    case SDL_QUIT:
        out.message = WM_CLOSE;
        translated = true;
        break;
    default: break;
    }
    if (translated) *message = out;
    return translated;
}

}  // namespace sdl2
