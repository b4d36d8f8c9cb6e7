// Win32-shaped file calls: the one way the program reads files from the operating system.
//
// The image readers and the texture lookup open, size, read and close files through these names.
// Paths are 8-bit Windows paths: '\' separates directories (it is read as '/' on this platform),
// so "..\Textures\floor4Bump.png" opens unchanged; drive letters are not translated. Only regular
// files open: a directory, a device or a FIFO gives INVALID_HANDLE_VALUE (a FIFO without waiting
// for its writer), as does a missing or unreadable file.
//
// Backends: platform/posix_files.cpp serves them with POSIX calls (the real backend and the
// tools); platform/fake/fake_files.h lets unit tests serve a file's bytes, or a failure, from
// memory, and passes every other path on to the real files.
#pragma once

#include <cstdint>

#include "platform/win32.h"

using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// What GetFileInformationByHandle reports. Only the attributes and the size are filled in here;
// the times, serial number and index are 0, the link count 1.
struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD MAX_PATH = 260;

// Opens an existing file for reading. Only GENERIC_READ with OPEN_EXISTING is supported (other
// access or disposition values fail); share mode, security, flags and template are ignored.
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode,
                   SECURITY_ATTRIBUTES* security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// The file's attributes and 64-bit size (high and low words). 0 on failure.
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information);
// Reads up to `toRead` bytes at the file position; `*read` gets the count (0 at the end of the
// file). 0 on a read error (`*read` is then 0). `overlapped` must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, OVERLAPPED* overlapped);
// Closes a handle from CreateFileA. 0 for a null or invalid handle.
BOOL CloseHandle(HANDLE handle);
// The running program's own path (with a null module, the only one supported), cut to fit
// `size` bytes with its terminating NUL. Returns the length written, 0 when unknown.
DWORD GetModuleFileNameA(void* module, char* fileName, DWORD size);
