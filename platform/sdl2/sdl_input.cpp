// Input for the message loop (SDL events as window messages, see sdl_events.h) and the cursor:
// the Win32 display counter, and warps in screen coordinates.
#include <optional>

#include "platform/backend.h"
#include "platform/sdl2/sdl_events.h"
#include "platform/sdl2/sdl_internal.h"

namespace {

int s_cursorCount = 0;             // ShowCursor's display counter; shown while >= 0
std::optional<MSG> s_waitedMessage;  // taken by WaitInputMessage, handed out by the next poll

// The SDL window id an event is for; 0 for events of no particular window.
Uint32 EventWindowId(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_WINDOWEVENT: return event.window.windowID;
    default: return 0;
    }
}

bool Translate(const SDL_Event& event, MSG* message) {
    // Events for no particular window (the quit request; keys while SDL has not seen a focus
    // change, as under a server without window manager) go to the first window.
    WindowHandle* window = sdl2::WindowForId(EventWindowId(event));
    return window && sdl2::TranslateEvent(event, window, message);
}

}  // namespace

namespace sdl2 {

void ApplyCursorState() { SDL_ShowCursor(s_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace sdl2

namespace platform {

BOOL PollInputMessage(MSG* message) {
    if (!message) return FALSE;
    if (s_waitedMessage) {
        *message = *s_waitedMessage;
        s_waitedMessage.reset();
        return TRUE;
    }
    if (!sdl2::VideoRunning()) return FALSE;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (Translate(event, message)) return TRUE;
    }
    return FALSE;
}

void WaitInputMessage() {
    if (s_waitedMessage) return;
    if (!sdl2::VideoRunning()) {
        SDL_Delay(10);  // nothing can arrive; keep an idle loop from spinning
        return;
    }
    SDL_Event event;
    MSG message;
    while (SDL_WaitEvent(&event)) {
        if (Translate(event, &message)) {
            s_waitedMessage = message;
            return;
        }
    }
    SDL_Delay(10);
}

}  // namespace platform

int ShowCursor(BOOL show) {
    const bool wasShown = s_cursorCount >= 0;
    s_cursorCount += show ? 1 : -1;
    const bool shown = s_cursorCount >= 0;
    // Before video starts only the counter moves; StartVideo applies it.
    if (shown != wasShown && sdl2::VideoRunning()) sdl2::ApplyCursorState();
    return s_cursorCount;
}

BOOL SetCursorPos(int x, int y) {
    if (!sdl2::StartVideo()) return FALSE;
    return SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}
