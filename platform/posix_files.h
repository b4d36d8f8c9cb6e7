// The POSIX work behind the Win32-shaped file calls of win32_files.h. The real backend's
// CreateFileA and friends (win32_files_posix.cpp) are these; the fake backend passes the paths it
// does not serve itself on to them.
#pragma once

#include "platform/win32_files.h"

namespace platform {

// Opens `path` ('\' read as '/') for reading if it is a regular file; INVALID_HANDLE_VALUE if not.
HANDLE PosixOpenFile(const char* path);
BOOL PosixFileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION* information);
BOOL PosixReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read);
BOOL PosixCloseFile(HANDLE file);
// True when `file` is a handle of PosixOpenFile that is still open.
bool IsPosixFile(HANDLE file);
DWORD PosixModuleFileName(char* fileName, DWORD size);

}  // namespace platform
