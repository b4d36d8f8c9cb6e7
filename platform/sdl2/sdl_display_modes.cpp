// EnumDisplaySettings and ChangeDisplaySettings on SDL's display modes (primary display).
//
// SDL changes the display mode only for a full-screen window. A change asked for before the
// window exists is checked, remembered and applied when the window is made; with a window, the
// window goes full screen in that mode. Restoring the desktop leaves full screen and puts the
// window back at its windowed rectangle explicitly (without a window manager SDL's own
// bookkeeping of the size would stay at the full-screen size).
#include "platform/sdl2/sdl_display_modes.h"

#include "platform/sdl2/sdl_internal.h"

namespace {

constexpr int kDisplay = 0;

bool s_haveRememberedMode = false;
SDL_DisplayMode s_rememberedMode{};

int BitsPerPixel(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

// The display's mode closest to the one asked for; false when it has none of that size (and
// bit depth, when asked).
bool FindMode(const DEVMODE& asked, SDL_DisplayMode* found) {
    SDL_DisplayMode current{};
    if (SDL_GetCurrentDisplayMode(kDisplay, &current) != 0) return false;
    SDL_DisplayMode want{};
    want.w = (asked.dmFields & DM_PELSWIDTH) ? static_cast<int>(asked.dmPelsWidth) : current.w;
    want.h = (asked.dmFields & DM_PELSHEIGHT) ? static_cast<int>(asked.dmPelsHeight) : current.h;
    want.refresh_rate =
        (asked.dmFields & DM_DISPLAYFREQUENCY) ? static_cast<int>(asked.dmDisplayFrequency) : 0;
    if (!SDL_GetClosestDisplayMode(kDisplay, &want, found)) return false;
    if (found->w != want.w || found->h != want.h) return false;
    if ((asked.dmFields & DM_BITSPERPEL) &&
        BitsPerPixel(found->format) != static_cast<int>(asked.dmBitsPerPel)) {
        return false;
    }
    return true;
}

WindowHandle* TheWindow() { return sdl2::WindowForId(0); }

LONG EnterFullScreen(WindowHandle* window, const SDL_DisplayMode& mode) {
    if (SDL_SetWindowDisplayMode(window->sdl, &mode) != 0) return DISP_CHANGE_FAILED;
    if (SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) != 0) return DISP_CHANGE_FAILED;
    return DISP_CHANGE_SUCCESSFUL;
}

LONG RestoreDesktop() {
    s_haveRememberedMode = false;
    WindowHandle* window = TheWindow();
    if (!window || !(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN)) {
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (SDL_SetWindowFullscreen(window->sdl, 0) != 0) return DISP_CHANGE_FAILED;
    const RECT& r = window->windowedRect;
    SDL_SetWindowSize(window->sdl, r.right - r.left, r.bottom - r.top);
    SDL_SetWindowPosition(window->sdl, r.left, r.top);
    return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

namespace sdl2 {

DEVMODE DevModeFromDisplayMode(const SDL_DisplayMode& mode) {
    DEVMODE out{};
    out.dmSize = sizeof(DEVMODE);
    out.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    out.dmBitsPerPel = static_cast<DWORD>(BitsPerPixel(mode.format));
    out.dmPelsWidth = static_cast<DWORD>(mode.w);
    out.dmPelsHeight = static_cast<DWORD>(mode.h);
    out.dmDisplayFrequency = static_cast<DWORD>(mode.refresh_rate);  // 0 when SDL does not know
    return out;
}

void ApplyRememberedDisplayMode(WindowHandle* window) {
    if (!s_haveRememberedMode) return;
    s_haveRememberedMode = false;
    // Takes effect when the window is shown.
    EnterFullScreen(window, s_rememberedMode);
}

}  // namespace sdl2

BOOL EnumDisplaySettings(const char* device, DWORD modeNum, DEVMODE* mode) {
    if (device || !mode || !sdl2::StartVideo()) return FALSE;
    SDL_DisplayMode found{};
    if (modeNum == ENUM_CURRENT_SETTINGS) {
        if (SDL_GetCurrentDisplayMode(kDisplay, &found) != 0) return FALSE;
    } else {
        const int count = SDL_GetNumDisplayModes(kDisplay);
        if (count < 0 || modeNum >= static_cast<DWORD>(count)) return FALSE;
        if (SDL_GetDisplayMode(kDisplay, static_cast<int>(modeNum), &found) != 0) return FALSE;
    }
    *mode = sdl2::DevModeFromDisplayMode(found);
    return TRUE;
}

LONG ChangeDisplaySettings(DEVMODE* mode, DWORD /*flags*/) {
    if (!mode) return RestoreDesktop();
    if (!sdl2::StartVideo()) return DISP_CHANGE_FAILED;
    SDL_DisplayMode found{};
    if (!FindMode(*mode, &found)) return DISP_CHANGE_BADMODE;
    WindowHandle* window = TheWindow();
    if (!window) {
        s_rememberedMode = found;
        s_haveRememberedMode = true;
        return DISP_CHANGE_SUCCESSFUL;
    }
    return EnterFullScreen(window, found);
}
