// File calls on POSIX (see posix_files.h and win32_files.h).
#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace platform {
namespace {

struct PosixFile {
    int fd;
};

// The open handles, so that a stale or foreign handle is refused instead of being used.
std::mutex s_openMutex;
std::set<PosixFile*>& OpenFiles() {
    static std::set<PosixFile*> s_open;
    return s_open;
}

PosixFile* Lookup(HANDLE file) {
    std::lock_guard<std::mutex> lock(s_openMutex);
    auto* f = static_cast<PosixFile*>(file);
    return OpenFiles().count(f) != 0 ? f : nullptr;
}

}  // namespace

// Like CreateFileA, a failed allocation is a failed open (INVALID_HANDLE_VALUE), not an exception.
HANDLE PosixOpenFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return INVALID_HANDLE_VALUE;
    std::string local;
    try {
        local = path;
    } catch (const std::bad_alloc&) {
        return INVALID_HANDLE_VALUE;
    }
    for (char& c : local) {
        if (c == '\\') c = '/';
    }
    // Opened without blocking, so that a FIFO without a writer cannot hang the open: anything but
    // a regular file is refused before a byte is read.
    const int fd = open(local.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    auto* file = new (std::nothrow) PosixFile{fd};
    if (file == nullptr) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    try {
        std::lock_guard<std::mutex> lock(s_openMutex);
        OpenFiles().insert(file);
    } catch (const std::bad_alloc&) {
        delete file;
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

bool IsPosixFile(HANDLE file) { return Lookup(file) != nullptr; }

BOOL PosixFileInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION* information) {
    PosixFile* f = Lookup(file);
    struct stat info {};
    if (f == nullptr || information == nullptr || fstat(f->fd, &info) != 0 || info.st_size < 0)
        return FALSE;
    std::memset(information, 0, sizeof *information);
    information->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(size);
    information->nNumberOfLinks = 1;
    return TRUE;
}

BOOL PosixReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read) {
    if (read != nullptr) *read = 0;
    PosixFile* f = Lookup(file);
    if (f == nullptr || read == nullptr || (buffer == nullptr && toRead > 0)) return FALSE;
    ssize_t got;
    do {
        got = ::read(f->fd, buffer, toRead);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return FALSE;
    *read = static_cast<DWORD>(got);
    return TRUE;
}

BOOL PosixCloseFile(HANDLE file) {
    PosixFile* f = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_openMutex);
        auto* candidate = static_cast<PosixFile*>(file);
        if (OpenFiles().erase(candidate) != 0) f = candidate;
    }
    if (f == nullptr) return FALSE;
    close(f->fd);
    delete f;
    return TRUE;
}

DWORD PosixModuleFileName(char* fileName, DWORD size) {
    if (fileName == nullptr || size == 0) return 0;
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        fileName[0] = '\0';
        return 0;
    }
    const DWORD n = static_cast<DWORD>(length) < size ? static_cast<DWORD>(length) : size - 1;
    std::memcpy(fileName, buffer, n);
    fileName[n] = '\0';
    return n;
}

}  // namespace platform
