// SDL's video subsystem and the native windows: start-up, creation and destruction, showing,
// moving, client-to-screen points, and the message box.
//
// Video starts on first need (a display-mode query, a cursor warp or a window), once. With no
// X server SDL would quietly fall back to its offscreen driver and the program would run
// invisibly; that is refused unless SDL_VIDEODRIVER asked for offscreen (as tests do).
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl2/sdl_internal.h"

namespace {

enum class VideoState { NotStarted, Running, Failed };

VideoState s_videoState = VideoState::NotStarted;
std::string s_videoFailure;
std::vector<std::unique_ptr<WindowHandle>> s_windows;

// True when the video-driver hint (usually from SDL_VIDEODRIVER) names offscreen.
bool OffscreenAsked() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!hint) return false;
    std::string list = hint;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), "offscreen") == 0) return true;
        start = end + 1;
    }
    return false;
}

// The window's GL surface: compatibility profile (a core one lacks the extensions the demo
// needs), RGBA 8-8-8-8, depth 24, double-buffered; no version attributes. SDL picks the visual
// from these when the window is made, so they are set once, before any window.
bool SetSurfaceAttributes() {
    const struct {
        SDL_GLattr attribute;
        int value;
    } attributes[] = {
        {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY},
        {SDL_GL_RED_SIZE, 8},
        {SDL_GL_GREEN_SIZE, 8},
        {SDL_GL_BLUE_SIZE, 8},
        {SDL_GL_ALPHA_SIZE, sdl2::kAlphaBits},
        {SDL_GL_DEPTH_SIZE, sdl2::kDepthBits},
        {SDL_GL_STENCIL_SIZE, sdl2::kStencilBits},
        {SDL_GL_DOUBLEBUFFER, 1},
        {SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0},
    };
    for (const auto& a : attributes) {
        if (SDL_GL_SetAttribute(a.attribute, a.value) != 0) return false;
    }
    return true;
}

void Fail(const std::string& message) {
    s_videoState = VideoState::Failed;
    s_videoFailure = message;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// At exit, for windows the program left behind: destroying a full-screen window puts the
// desktop's display mode back, which the X server would otherwise keep. SDL itself is not shut
// down: that would unload the GL driver under code that may still hold its objects.
void DestroyWindowsLeftAtExit() {
    for (auto& window : s_windows) {
        sdl2::ForgetWindowInContexts(window.get());
        sdl2::ForgetWindowInPbuffers(window.get());
        SDL_DestroyWindow(window->sdl);
    }
    s_windows.clear();
}

SDL_MessageBoxFlags MessageBoxFlags(UINT type) {
    switch (type & 0xF0u) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

namespace sdl2 {

namespace {

// Xlib's own answer to a lost display connection is exit(), whose exit handlers then talk to the
// dead connection again (and the GL driver's threads keep running): the process would spin. Say
// so and end at once instead.
int OnDisplayLost(Display* /*display*/) {
    static const char kMessage[] = "waterroom: the connection to the display was lost\n";
    const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    static_cast<void>(written);
    _exit(1);
}

}  // namespace

bool StartVideo() {
    if (s_videoState != VideoState::NotStarted) return s_videoState == VideoState::Running;
    // The application handles focus loss itself; SDL would otherwise minimise a full-screen
    // window and restore the desktop mode on its own.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Closing the window already gives WM_CLOSE; no second one through SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Fail(std::string("cannot open a display: ") + SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") == 0 && !OffscreenAsked())) {
        const char* display = std::getenv("DISPLAY");
        Fail(std::string("cannot open a display: ") +
             (display && *display ? "no X server answers at DISPLAY=" + std::string(display)
                                  : "DISPLAY is not set"));
        return false;
    }
    // Loaded once for the life of video: SDL would otherwise unload the driver whenever its
    // last GL window goes and load it again for the next.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Fail(std::string("cannot load OpenGL: ") + SDL_GetError());
        return false;
    }
    if (!SetSurfaceAttributes()) {
        Fail(std::string("the GL surface attributes were refused: ") + SDL_GetError());
        return false;
    }
    if (std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnDisplayLost);
    SDL_StopTextInput();
    s_videoState = VideoState::Running;
    ApplyCursorState();
    std::atexit(DestroyWindowsLeftAtExit);
    return true;
}

bool VideoRunning() { return s_videoState == VideoState::Running; }

const std::string& VideoFailure() { return s_videoFailure; }

WindowHandle* FindWindow(HWND window) {
    if (!window) return nullptr;
    for (auto& w : s_windows) {
        if (w.get() == window) return w.get();
    }
    return nullptr;
}

WindowHandle* WindowForId(Uint32 windowId) {
    if (s_windows.empty()) return nullptr;
    if (windowId == 0) return s_windows.front().get();
    for (auto& w : s_windows) {
        if (SDL_GetWindowID(w->sdl) == windowId) return w.get();
    }
    return nullptr;
}

bool IsLiveWindowDC(const DeviceContext* dc) {
    for (auto& w : s_windows) {
        if (&w->dc == dc) return true;
    }
    return false;
}

}  // namespace sdl2

namespace platform {

HWND CreateNativeWindow(CWnd* owner, const CREATESTRUCT& cs) {
    if (!sdl2::StartVideo()) {
        std::fprintf(stderr, "%s\n", sdl2::VideoFailure().c_str());
        return nullptr;
    }
    const int width = cs.cx > 0 ? cs.cx : 1;
    const int height = cs.cy > 0 ? cs.cy : 1;
    SDL_Window* sdlWindow =
        SDL_CreateWindow(cs.lpszName ? cs.lpszName : "", cs.x, cs.y, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!sdlWindow) {
        std::fprintf(stderr, "cannot create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    auto window = std::make_unique<WindowHandle>();
    window->sdl = sdlWindow;
    window->owner = owner;
    window->dc.window = window.get();
    window->windowedRect = RECT{cs.x, cs.y, cs.x + width, cs.y + height};
    WindowHandle* handle = window.get();
    s_windows.push_back(std::move(window));
    sdl2::ApplyRememberedDisplayMode(handle);
    return handle;
}

void DestroyNativeWindow(HWND window) {
    WindowHandle* w = sdl2::FindWindow(window);
    if (!w) return;
    sdl2::ForgetDCInContexts(&w->dc);
    sdl2::ForgetWindowInContexts(w);
    sdl2::ForgetWindowInPbuffers(w);
    SDL_DestroyWindow(w->sdl);
    for (auto it = s_windows.begin(); it != s_windows.end(); ++it) {
        if (it->get() == w) {
            s_windows.erase(it);
            break;
        }
    }
}

CWnd* WindowOwner(HWND window) {
    WindowHandle* w = sdl2::FindWindow(window);
    return w ? w->owner : nullptr;
}

void ShowNativeWindow(HWND window, int command) {
    WindowHandle* w = sdl2::FindWindow(window);
    if (!w) return;
    if (command == SW_HIDE) {
        SDL_HideWindow(w->sdl);
    } else {
        SDL_ShowWindow(w->sdl);
    }
}

void RaiseNativeWindow(HWND window) {
    if (WindowHandle* w = sdl2::FindWindow(window)) SDL_RaiseWindow(w->sdl);
}

void FocusNativeWindow(HWND window) {
    if (WindowHandle* w = sdl2::FindWindow(window)) SDL_SetWindowInputFocus(w->sdl);
}

void MoveNativeWindow(HWND window, int x, int y, int width, int height) {
    WindowHandle* w = sdl2::FindWindow(window);
    if (!w) return;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    w->windowedRect = RECT{x, y, x + width, y + height};
    SDL_SetWindowPosition(w->sdl, x, y);
    SDL_SetWindowSize(w->sdl, width, height);
}

void NativeClientToScreen(HWND window, POINT* point) {
    WindowHandle* w = sdl2::FindWindow(window);
    if (!w || !point) return;
    // The window's own position: SDL's global mouse state is stale on the first event.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    point->x += x;
    point->y += y;
}

int ShowMessageBox(HWND window, const char* text, const char* caption, UINT type) {
    WindowHandle* w = sdl2::FindWindow(window);
    // Works with or without video started; -1 when no display can show it.
    if (SDL_ShowSimpleMessageBox(MessageBoxFlags(type), caption ? caption : "",
                                 text ? text : "", w ? w->sdl : nullptr) != 0) {
        return -1;
    }
    return IDOK;
}

}  // namespace platform
