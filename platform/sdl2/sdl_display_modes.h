// Display modes of the SDL2 backend: SDL's modes as DEVMODE records.
#pragma once

#include <SDL.h>

#include "platform/win32.h"

namespace sdl2 {

// Bits per pixel are the bytes per pixel times 8, so SDL's 24-bit RGB888 (4 bytes) reports 32
// bits, as a Windows driver does and as callers looking for 32-bit modes expect.
DEVMODE DevModeFromDisplayMode(const SDL_DisplayMode& mode);

}  // namespace sdl2
