// Choosing and setting the full-screen display mode.
#pragma once

// Switches the display to the offered mode nearest the request: first the colour depth (exactly
// `bits` if offered, else the smallest depth above it, else the largest below), then the nearest
// width, height and refresh rate in turn (ties keep the mode enumerated first). True when the
// display was switched; false when no mode was offered or the switch failed.
bool SetDisplayMode(int width, int height, int bits, int refresh);
