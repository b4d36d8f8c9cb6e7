// LoadImageFile: a file name to an Image, through the reader its extension names.
//
// The extension is the text from the last '.' of the whole path to its end, compared without
// regard to the case of ASCII letters with ".tga", ".pcx", ".bmp", ".jpg", ".jpeg", ".png",
// ".gif", ".dds" in that order; the first match reads the file (readers.h). The file's contents
// never choose the reader. A path without a dot or with another extension gives
// IMAGE_UNSUPPORTED and no file is opened; a null path gives IMAGE_BAD_ARGUMENT. Paths are
// Windows-style: '\' separates directories (platform/win32_files.h).
//
// Fields and ownership as for the readers: on success all five are written and `pixels` is a new
// malloc'd buffer; callers free any earlier buffer and set `pixels` to null before the call.
// Callers test the result only for zero. No state is kept between calls.
#pragma once

#include <cstdint>

#include "image/image.h"

int LoadImageFile(const char* path, unsigned char*& pixels, std::uint32_t& width,
                  std::uint32_t& height, std::int32_t& components, std::uint32_t& format);

// The reader LoadImageFile would call for `path`, or null when it answers IMAGE_UNSUPPORTED (or
// IMAGE_BAD_ARGUMENT for a null path) without opening anything.
ImageReader ChooseImageReader(const char* path);
