// Opening image files on this platform.
//
// The scene names its files with Windows-style relative paths ("..\Textures\floor4Bump.png").
// OpenImageFile treats '\' as a directory separator (it becomes '/' here), so those paths open
// unchanged; a file name that really contains a backslash cannot be opened through it. Drive
// letters ("C:\...") are not translated. Every reader opens its file through this one function.
//
// Only regular files open: a directory, a device or a FIFO gives null (without waiting for a
// FIFO's writer), as does a file that does not exist or cannot be read.
#pragma once

#include <cstdio>

// Opens `path` for binary reading ("rb"), with '\' read as '/'. Null when it cannot be opened or
// is not a regular file. The caller closes the stream with std::fclose.
std::FILE* OpenImageFile(const char* path);
