// The fake backend's file calls (fake_files.h).
#include "platform/fake/fake_files.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/posix_files.h"

namespace fake {
namespace {

// Answers the Win32 file calls from memory. ServeFile stores a script under its path with forward
// slashes, and CreateFileA copies a matching script into a heap-allocated OpenServed whose address
// becomes the handle. ReadFile, GetFileInformationByHandle and CloseHandle look that address up in
// the open set and pass any handle they don't find there to the POSIX functions. The mutex is held
// only while the served state is examined and is released before a call is forwarded.
struct OpenServed {
    ServedFile file;
    // Counts the bytes handed out so far, so it is both the read offset and the value compared
    // with readErrorAfter.
    std::size_t position = 0;
};

struct FileState {
    std::map<std::string, ServedFile> served;
    // Owns these objects through raw pointers: an entry must be deleted when it leaves the set, as
    // CloseHandle and ResetFiles do.
    std::set<OpenServed*> open;
    std::vector<std::string> openedPaths;
    std::string moduleFileName;
};

std::mutex s_mutex;
FileState& Files() {
    static FileState s_files;
    return s_files;
}

std::string WithSlashes(const char* path) {
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// Compares the address without dereferencing it, so a POSIX handle, null or INVALID_HANDLE_VALUE
// simply yields null. The caller must already hold s_mutex.
OpenServed* Lookup(HANDLE file) {
    auto* candidate = static_cast<OpenServed*>(file);
    return Files().open.count(candidate) != 0 ? candidate : nullptr;
}

}  // namespace

void ServeFile(const std::string& path, const ServedFile& file) {
    std::lock_guard<std::mutex> lock(s_mutex);
    // Serving a path again replaces its script for later opens; handles already open keep their
    // own copy.
    Files().served[WithSlashes(path.c_str())] = file;
}

void SetModuleFileName(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_mutex);
    Files().moduleFileName = path;
}

void ResetFiles() {
    std::lock_guard<std::mutex> lock(s_mutex);
    // The objects must go before the assignment below, which would drop the only pointers to them.
    for (OpenServed* f : Files().open) delete f;
    Files() = FileState{};
}

int OpenServedFiles() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return static_cast<int>(Files().open.size());
}

const std::vector<std::string>& OpenedPaths() { return Files().openedPaths; }

}  // namespace fake

using fake::Files;

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                   SECURITY_ATTRIBUTES* /*security*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
    {
        std::lock_guard<std::mutex> lock(fake::s_mutex);
        // Recorded before any check, so refused opens are listed too, with their backslashes
        // unchanged.
        if (fileName != nullptr) Files().openedPaths.push_back(fileName);
        // Applies to real files as well: anything but reading an existing file fails here and
        // never reaches the disk.
        if (desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING ||
            fileName == nullptr)
            return INVALID_HANDLE_VALUE;
        const auto served = Files().served.find(fake::WithSlashes(fileName));
        if (served != Files().served.end()) {
            if (served->second.refuseOpen) return INVALID_HANDLE_VALUE;
            // Copies the script and starts at position 0, so two opens of one path read
            // independently.
            auto* open = new fake::OpenServed{served->second};
            Files().open.insert(open);
            return open;
        }
    }
    return platform::PosixOpenFile(fileName);
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information) {
    {
        std::lock_guard<std::mutex> lock(fake::s_mutex);
        if (fake::OpenServed* f = fake::Lookup(file)) {
            if (information == nullptr) return FALSE;
            std::memset(information, 0, sizeof *information);
            // The reported size affects this answer only; ReadFile still goes by the actual bytes.
            const std::uint64_t size = f->file.reportedSize != UINT64_MAX
                                           ? f->file.reportedSize
                                           : f->file.bytes.size();
            information->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
            // Splits the 64-bit size into halves: 0x100000005 gives high 1 and low 5.
            information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
            information->nFileSizeLow = static_cast<DWORD>(size);
            information->nNumberOfLinks = 1;
            return TRUE;
        }
    }
    return platform::PosixFileInformation(file, information);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, OVERLAPPED* overlapped) {
    // Cleared first, so each failure below leaves a count of 0.
    if (read != nullptr) *read = 0;
    if (overlapped != nullptr) return FALSE;
    {
        std::lock_guard<std::mutex> lock(fake::s_mutex);
        if (fake::OpenServed* f = fake::Lookup(file)) {
            if (read == nullptr || (buffer == nullptr && toRead > 0)) return FALSE;
            // Tested before the end of the data: with 10 bytes and readErrorAfter 10, the read
            // after the last byte fails instead of reporting end of file.
            if (f->position >= f->file.readErrorAfter) return FALSE;
            // The count is the smallest of the request, the chunk, the bytes left and the distance
            // to the scripted error. With 10 bytes, chunk 4 and readErrorAfter 6, requests for 100
            // return 4, then 2, then FALSE. At the end of the data n is 0 and the call still
            // succeeds, which is how end of file is reported.
            std::size_t n = std::min<std::size_t>(toRead, f->file.chunk);
            n = std::min(n, f->file.bytes.size() - std::min(f->position, f->file.bytes.size()));
            n = std::min(n, f->file.readErrorAfter - f->position);
            if (n > 0) std::memcpy(buffer, f->file.bytes.data() + f->position, n);
            f->position += n;
            *read = static_cast<DWORD>(n);
            return TRUE;
        }
    }
    return platform::PosixReadFile(file, buffer, toRead, read);
}

BOOL CloseHandle(HANDLE handle) {
    {
        std::lock_guard<std::mutex> lock(fake::s_mutex);
        if (fake::OpenServed* f = fake::Lookup(handle)) {
            Files().open.erase(f);
            delete f;
            return TRUE;
        }
    }
    return platform::PosixCloseFile(handle);
}

DWORD GetModuleFileNameA(void* module, char* fileName, DWORD size) {
    if (module != nullptr || fileName == nullptr || size == 0) return 0;
    {
        std::lock_guard<std::mutex> lock(fake::s_mutex);
        const std::string& name = Files().moduleFileName;
        if (!name.empty()) {
            // Leaves room for the terminator: "abcdef" with size 4 stores "abc" and returns 3.
            const DWORD n = static_cast<DWORD>(std::min<std::size_t>(name.size(), size - 1));
            std::memcpy(fileName, name.data(), n);
            fileName[n] = '\0';
            return n;
        }
    }
    return platform::PosixModuleFileName(fileName, size);
}
