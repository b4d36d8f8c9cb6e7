// The Win32-shaped file calls of the real backend and the tools: POSIX (posix_files.cpp).
#include "platform/posix_files.h"

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                   SECURITY_ATTRIBUTES* /*security*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
    // Both refusals give INVALID_HANDLE_VALUE, which is not null, so a caller has to compare with
    // that constant.
    if (desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING)
        return INVALID_HANDLE_VALUE;
    return platform::PosixOpenFile(fileName);
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information) {
    return platform::PosixFileInformation(file, information);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, OVERLAPPED* overlapped) {
    // An overlapped request fails before the file is touched; the count is zeroed where there is
    // one, so it never keeps a stale value.
    if (overlapped != nullptr) {
        if (read != nullptr) *read = 0;
        return FALSE;
    }
    return platform::PosixReadFile(file, buffer, toRead, read);
}

BOOL CloseHandle(HANDLE handle) { return platform::PosixCloseFile(handle); }

DWORD GetModuleFileNameA(void* module, char* fileName, DWORD size) {
    // The name buffer is left unwritten here, so test the returned length before reading it.
    if (module != nullptr) return 0;
    return platform::PosixModuleFileName(fileName, size);
}
