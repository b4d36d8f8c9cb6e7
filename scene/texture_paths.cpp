#include <unistd.h>

#include <string>

#include "scene/scene.h"

namespace {

std::string WithSlashes(const char* path) {
    std::string result(path);
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

bool Exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The directory of the running program, with a trailing slash; empty when unknown.
std::string ExecutableDirectory() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string ResolveTexturePath(const char* path) {
    const std::string relative = WithSlashes(path);
    if (Exists(relative) || (!relative.empty() && relative[0] == '/')) return relative;
    const std::string besideProgram = ExecutableDirectory() + relative;
    return Exists(besideProgram) ? besideProgram : relative;
}
