// SDL's video subsystem and the native windows: start-up, creation and destruction, showing,
// moving, client-to-screen points, and the message box.
//
// Video starts on first need (a display-mode query, a cursor warp or a window), once. With no
// X server SDL would quietly fall back to its offscreen driver and the program would run
// invisibly; that is refused unless SDL_VIDEODRIVER asked for offscreen (as tests do).
#include <X11/Xlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl2/sdl_internal.h"
#include "platform/termination.h"

#include <SDL_syswm.h>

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

// Ends the processes a thread of this process started (the message box SDL shows in a child
// process of its own), by their ids as the kernel lists them. SIGKILL: a forked child has this
// process's handlers, which only take note of SIGTERM.
// Returns how many were asked to end.
int EndChildrenOf(pid_t thread) {
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/children";
    std::FILE* list = std::fopen(path.c_str(), "r");
    if (!list) return 0;
    int ended = 0;
    long pid = 0;
    while (std::fscanf(list, "%ld", &pid) == 1) {
        if (pid > 0 && kill(static_cast<pid_t>(pid), SIGKILL) == 0) ++ended;
    }
    std::fclose(list);
    return ended;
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
    // SIGTERM and SIGINT are the framework's (platform/termination.h): SDL's own handlers would
    // turn them into a plain close with exit status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With an X display named and no driver asked for, X11 directly: SDL would try Wayland
    // first and print its complaints about the session before it falls back.
    const char* display = std::getenv("DISPLAY");
    const bool haveDisplay = display && *display;
    if (haveDisplay && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (haveDisplay && hint && SDL_strcasecmp(hint, "x11") == 0) {
            Fail("cannot open a display: no X server answers at DISPLAY=" + std::string(display));
        } else {
            Fail(std::string("cannot open a display: ") + SDL_GetError());
        }
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") == 0 && !OffscreenAsked())) {
        Fail(std::string("cannot open a display: ") +
             (haveDisplay ? "no X server answers at DISPLAY=" + std::string(display) : "DISPLAY is not set"));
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
    if (std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(OnDisplayLost);
        // The X events themselves, to follow the window's position (sdl_input.cpp).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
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

WindowHandle* WindowForXWindow(unsigned long xwindow) {
    if (xwindow == 0) return nullptr;
    for (auto& w : s_windows) {
        if (w->xwindow == xwindow) return w.get();
    }
    return nullptr;
}

POINT ClientOrigin(const WindowHandle* window) {
    if (!window) return POINT{0, 0};
    if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) {
        SDL_Rect bounds{};
        const int display = SDL_GetWindowDisplayIndex(window->sdl);
        if (SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds) == 0) return POINT{bounds.x, bounds.y};
        return POINT{0, 0};
    }
    return POINT{window->windowedRect.left, window->windowedRect.top};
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
        std::fprintf(stderr,
                     "%s\n"
                     "Without a display: scripts/run-demo.sh runs the demo under a private X server, and\n"
                     "SDL_VIDEODRIVER=offscreen waterroom --capture OUT.png renders a picture invisibly.\n",
                     sdl2::VideoFailure().c_str());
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
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdlWindow, &info) && info.subsystem == SDL_SYSWM_X11) {
        window->xwindow = info.info.x11.window;
        window->xdisplay = info.info.x11.display;
    }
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
    // The inverse of how input computes client points (sdl_input.cpp): never a position the
    // server may not have applied yet, nor SDL's global mouse state (stale on the first event).
    const POINT origin = sdl2::ClientOrigin(w);
    point->x += origin.x;
    point->y += origin.y;
}

}  // namespace platform

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowHandle* w = sdl2::FindWindow(window);
    if (!w || !rect) return FALSE;
    // The GL drawable's real size: in full screen without the asked-for mode SDL gives the window
    // the screen's size.
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(w->sdl, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(w->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

namespace platform {

int ShowMessageBox(HWND window, const char* text, const char* caption, UINT type) {
    WindowHandle* w = sdl2::FindWindow(window);
    // The box blocks until it is dismissed, in a process SDL starts for it. It is shown from a
    // helper thread so that this one can watch for a termination signal meanwhile and take the
    // box down: the program then closes in order instead of waiting for a user who asked it to
    // end. Works with or without video started; -1 when no display can show it.
    struct Box {
        SDL_MessageBoxFlags flags;
        const char* caption;
        const char* text;
        SDL_Window* parent;
        std::atomic<pid_t> thread{0};
        std::atomic<bool> done{false};
        int result = -1;
    };
    Box box{MessageBoxFlags(type), caption ? caption : "", text ? text : "", w ? w->sdl : nullptr};
    // An SDL thread: SDL frees what it keeps per thread (its error text) when the thread ends.
    SDL_Thread* helper = SDL_CreateThread(
        [](void* data) -> int {
            auto* b = static_cast<Box*>(data);
            b->thread = static_cast<pid_t>(syscall(SYS_gettid));
            b->result = SDL_ShowSimpleMessageBox(b->flags, b->caption, b->text, b->parent);
            b->done = true;
            return 0;
        },
        "message box", &box);
    if (!helper) return SDL_ShowSimpleMessageBox(box.flags, box.caption, box.text, box.parent) == 0 ? IDOK : -1;
    bool takenDown = false;
    while (!box.done) {
        // (Until SDL has started the box's process there is nothing to end: try again.)
        if (!takenDown && platform::TerminationSignal() != 0 && box.thread != 0) {
            takenDown = EndChildrenOf(box.thread) > 0;
        }
        SDL_Delay(20);
    }
    SDL_WaitThread(helper, nullptr);
    return box.result == 0 && !takenDown ? IDOK : -1;
}

}  // namespace platform
