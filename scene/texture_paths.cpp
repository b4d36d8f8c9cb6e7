#include <unistd.h>

#include <string>
#include <vector>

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

// The working directory with a trailing slash; empty when unknown.
std::string WorkingDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return std::string();
    std::string path(buffer);
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::vector<std::string> TexturePathCandidates(const char* path) {
    const std::string relative = WithSlashes(path);
    std::vector<std::string> candidates = {relative};
    if (relative.empty() || relative[0] == '/') return candidates;
    const std::string programDirectory = ExecutableDirectory();
    // Run from the program's own directory, both candidates are the same file.
    if (!programDirectory.empty() && programDirectory != WorkingDirectory()) {
        candidates.push_back(programDirectory + relative);
    }
    return candidates;
}

std::string ResolveTexturePath(const char* path) {
    const std::vector<std::string> candidates = TexturePathCandidates(path);
    for (const std::string& candidate : candidates) {
        if (Exists(candidate)) return candidate;
    }
    return candidates.front();
}

std::string TextureLoadFailure(const char* path) {
    const std::vector<std::string> candidates = TexturePathCandidates(path);
    for (const std::string& candidate : candidates) {
        if (Exists(candidate)) return "waterroom: cannot read the texture " + candidate;
    }
    std::string text = "waterroom: texture not found: " + candidates[0];
    if (candidates[0][0] != '/') text += " (in the working directory " + WorkingDirectory() + ")";
    if (candidates.size() > 1) text += ", nor " + candidates[1] + " (beside the program)";
    return text;
}
