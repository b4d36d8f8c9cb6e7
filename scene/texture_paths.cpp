// ResolveTexturePath (scene.h): the texture path as given, or beside the program. Files are looked
// at through the platform layer (platform/win32_files.h), which reads '\' as a separator.
#include <string>

#include "platform/win32_files.h"
#include "scene/scene.h"

namespace {

bool Exists(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// The directory of the running program, with its trailing separator; empty when unknown.
std::string ExecutableDirectory() {
    char buffer[4096];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    if (length == 0) return std::string();
    const std::string path(buffer, length);
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

}  // namespace

std::string ResolveTexturePath(const char* path) {
    const std::string relative(path);
    if (Exists(relative) || IsAbsolute(relative)) return relative;
    const std::string besideProgram = ExecutableDirectory() + relative;
    return Exists(besideProgram) ? besideProgram : relative;
}
