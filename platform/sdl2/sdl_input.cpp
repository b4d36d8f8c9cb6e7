// Input for the message loop (SDL events as window messages, see sdl_events.h) and the cursor:
// the Win32 display counter, and warps in screen coordinates.
//
// Messages wait in an InputQueue, so that a burst of mouse motion reaches the application as
// one WM_MOUSEMOVE with the latest position (platform/input_queue.h).
//
// Mouse points: the X server reports them relative to where the window was when the event
// happened. While a move of the window is still on its way (a fast drag), that is not where the
// layer last put it, and a drag built on such points runs away. So the layer follows the
// window's position through the X event stream itself (configure events, in order with the
// pointer events), turns each point into a screen point with the position of its moment, and
// hands on screen point minus the position the layer last set.
#include <SDL_syswm.h>

#include "platform/backend.h"
#include "platform/input_queue.h"
#include "platform/sdl2/sdl_events.h"
#include "platform/sdl2/sdl_internal.h"
#include "platform/termination.h"

namespace {

int s_cursorCount = 0;  // ShowCursor's display counter; shown while >= 0
platform::InputQueue s_queue;

// Follows the window's screen position as the server had it at this point of the event stream.
void NoteXEvent(const SDL_SysWMmsg* message) {
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& e = message->msg.x11.event;
    if (e.type != ConfigureNotify && e.type != ReparentNotify) return;
    const Window xwindow = e.type == ConfigureNotify ? e.xconfigure.window : e.xreparent.window;
    WindowHandle* w = sdl2::WindowForXWindow(xwindow);
    if (!w) return;
    if (e.type == ReparentNotify) {
        // Framed by a window manager: real configure events are then relative to the frame,
        // and the manager's own (synthetic) ones carry the screen position.
        w->reparented = e.xreparent.parent != DefaultRootWindow(e.xreparent.display);
        return;
    }
    if (e.xconfigure.send_event || !w->reparented) {
        w->serverOrigin = POINT{e.xconfigure.x, e.xconfigure.y};
        w->serverOriginKnown = true;
    }
}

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

bool IsMouseMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
}

bool Translate(const SDL_Event& event, MSG* message) {
    // Events for no particular window (the quit request; keys while SDL has not seen a focus
    // change, as under a server without window manager) go to the first window.
    WindowHandle* window = sdl2::WindowForId(EventWindowId(event));
    if (!window || !sdl2::TranslateEvent(event, window, message)) return false;
    if (IsMouseMessage(message->message) && window->serverOriginKnown) {
        const POINT origin = sdl2::ClientOrigin(window);
        const int x = GET_X_LPARAM(message->lParam) + window->serverOrigin.x - origin.x;
        const int y = GET_Y_LPARAM(message->lParam) + window->serverOrigin.y - origin.y;
        message->lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    return true;
}

// Moves every pending SDL event into the queue.
void PumpIntoQueue() {
    SDL_Event event;
    MSG message;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_SYSWMEVENT) {
            NoteXEvent(event.syswm.msg);
            continue;
        }
        if (Translate(event, &message)) s_queue.Push(message);
    }
}

}  // namespace

namespace sdl2 {

void ApplyCursorState() { SDL_ShowCursor(s_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace sdl2

namespace platform {

BOOL PollInputMessage(MSG* message) {
    if (!message) return FALSE;
    if (sdl2::VideoRunning()) PumpIntoQueue();
    return s_queue.Take(message) ? TRUE : FALSE;
}

void WaitInputMessage() {
    if (!s_queue.Empty()) return;
    if (!sdl2::VideoRunning()) {
        SDL_Delay(10);  // nothing can arrive; keep an idle loop from spinning
        return;
    }
    // In short steps, so that a termination signal is noticed.
    while (s_queue.Empty() && platform::TerminationSignal() == 0) {
        if (SDL_WaitEventTimeout(nullptr, 100)) PumpIntoQueue();
    }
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

BOOL SetRelativeMouseMode(BOOL enable) {
    if (!sdl2::StartVideo()) return FALSE;
    return SDL_SetRelativeMouseMode(enable ? SDL_TRUE : SDL_FALSE) == 0 ? TRUE : FALSE;
}
