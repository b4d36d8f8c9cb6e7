// The fake backend's file calls: unit tests serve a file's bytes, or a failure, from memory.
//
// CreateFileA of a served path opens the served bytes; every other path goes on to the real
// files (platform/posix_files.cpp), so tests that write fixtures to disk work unchanged. Paths
// are compared with '\' read as '/'. The scripts stay until ResetFiles (fake::Reset leaves them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_files.h"

namespace fake {

struct ServedFile {
    std::vector<std::uint8_t> bytes;
    // ReadFile fails (returns FALSE, nothing read) once this many bytes have been handed out.
    std::size_t readErrorAfter = SIZE_MAX;
    // The size GetFileInformationByHandle reports, when it should differ from the bytes (a file
    // that grows or shrinks while it is read); UINT64_MAX for the true size.
    std::uint64_t reportedSize = UINT64_MAX;
    // At most this many bytes per ReadFile call (short reads).
    DWORD chunk = 0xFFFFFFFFu;
    bool refuseOpen = false;  // CreateFileA fails, as for a missing file
};

void ServeFile(const std::string& path, const ServedFile& file);
inline void ServeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    ServeFile(path, ServedFile{bytes});
}
// What GetModuleFileNameA reports; empty for the real program's path.
void SetModuleFileName(const std::string& path);
// Forgets every served file and the module name.
void ResetFiles();

// Served files opened and not yet closed.
int OpenServedFiles();
// CreateFileA calls so far (served or not), with the paths as they were passed.
const std::vector<std::string>& OpenedPaths();

}  // namespace fake
