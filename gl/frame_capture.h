// A picture of what has been drawn: the current read buffer written as a PNG file through the
// image library (the capture mode's last frame).
#pragma once

#include <string>

// Reads the rectangle (x, y, width, height) of the current read buffer as RGB (before the swap:
// never the front buffer) and writes it to `path` as a PNG with rows from the top. Returns an
// empty string on success, else why the file could not be written, in words: the system's reason
// when it gave one.
std::string WriteFramebufferPNG(const char* path, int x, int y, int width, int height);
