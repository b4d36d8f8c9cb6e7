// The texture lookup (scene.h): the path as given, beside the program, or in the installed data. Files are looked at
// through the platform layer (platform/win32_files.h), which reads '\' as a separator.
#include <unistd.h>

#include <string>
#include <vector>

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

// The working directory with a trailing slash; empty when unknown.
std::string WorkingDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return std::string();
    std::string path(buffer);
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

// A path as the file system sees it, for messages.
std::string WithSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// "..\Textures\a.dds" without its leading "..\" steps: "Textures\a.dds".
std::string WithoutParentSteps(const std::string& path) {
    std::size_t start = 0;
    while (path.compare(start, 3, "..\\") == 0 || path.compare(start, 3, "../") == 0) start += 3;
    return path.substr(start);
}

// The installed data folder stands where the program's parent would: P/bin/waterroom reads
// "..\Textures\a.dds" from P/share/waterroom/Textures/a.dds.
constexpr const char* kInstalledData = "../share/waterroom/";

}  // namespace

std::vector<std::string> TexturePathCandidates(const char* path) {
    const std::string relative(path);
    std::vector<std::string> candidates = {relative};
    if (IsAbsolute(relative)) return candidates;
    const std::string programDirectory = ExecutableDirectory();
    // Run from the program's own directory, both candidates are the same file.
    if (!programDirectory.empty() && programDirectory != WorkingDirectory()) {
        candidates.push_back(programDirectory + relative);
    }
    if (!programDirectory.empty()) {
        candidates.push_back(programDirectory + kInstalledData + WithoutParentSteps(relative));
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
        if (Exists(candidate)) return "waterroom: cannot read the texture " + WithSlashes(candidate);
    }
    std::string text = "waterroom: texture not found: " + WithSlashes(candidates[0]);
    if (!IsAbsolute(candidates[0])) text += " (in the working directory " + WorkingDirectory() + ")";
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const bool installed = i + 1 == candidates.size();
        text += ", nor " + WithSlashes(candidates[i]) +
                (installed ? " (in the installed data)" : " (beside the program)");
    }
    return text;
}
