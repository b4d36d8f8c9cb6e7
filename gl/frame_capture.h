// A picture of what has been drawn: the current read buffer written as a PNG file through the
// image library (captures, shots), with text chunks that say how it was made, and those chunks
// read back from such a file.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Text chunks (keyword, Latin-1 text) the picture's file carries before its image data; the same
// type as the image library's PngText.
using PictureText = std::vector<std::pair<std::string, std::string>>;

// Reads the rectangle (x, y, width, height) of the current read buffer as RGB (before the swap:
// never the front buffer) and writes it to `path` as a PNG with rows from the top, with `text`
// (when given; keywords of 1 to 79 characters) before the image data. Returns an empty string on
// success, else why the file could not be written, in words: the system's reason when it gave one.
std::string WriteFramebufferPNG(const char* path, int x, int y, int width, int height,
                                const PictureText* text = nullptr);

// The text chunks of the PNG at `path` (each at most 64 KiB) into `text`. Returns an empty string
// on success, else why not in words: the system's reason when the file cannot be opened, "it is
// not a PNG file", or "its PNG header or text cannot be read".
std::string ReadPictureText(const char* path, PictureText& text);
