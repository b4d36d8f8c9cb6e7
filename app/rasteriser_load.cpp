#include "app/rasteriser_load.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <unistd.h>

namespace {

constexpr char kThreadPrefix[] = "llvmpipe-";

// The first `limit` bytes of a small /proc file; empty when it cannot be read.
std::string ReadSmallFile(const std::string& path, std::size_t limit) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    text.resize(limit);
    const std::size_t got = std::fread(text.data(), 1, limit, file);
    std::fclose(file);
    text.resize(got);
    return text;
}

bool ParseCount(const char*& p, unsigned long long& value) {
    while (*p == ' ') ++p;
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(p, &end, 10);
    if (errno != 0 || (*end != ' ' && *end != '\0' && *end != '\n')) return false;
    p = end;
    return true;
}

}  // namespace

bool ParseThreadTicks(const std::string& stat, unsigned long long& ticks) {
    // "TID (NAME) STATE PPID ...": utime and stime are the 14th and 15th fields, the 12th and
    // 13th after the closing parenthesis of the name.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    const char* p = stat.c_str() + close + 1;
    while (*p == ' ') ++p;
    if (*p == '\0' || *p == ' ') return false;
    ++p;  // the one-letter state
    for (int i = 0; i < 10; ++i) {  // fields that may be negative (tpgid is -1 without a terminal)
        while (*p == ' ') ++p;
        if (*p == '\0' || *p == '\n') return false;
        while (*p != ' ' && *p != '\0' && *p != '\n') ++p;
    }
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!ParseCount(p, user) || !ParseCount(p, system)) return false;
    if (user > ~0ull - system) return false;
    ticks = user + system;
    return true;
}

std::optional<RasteriserSample> SampleRasteriserThreads() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return std::nullopt;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    RasteriserSample sample;
    unsigned long long total = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string dir = std::string("/proc/self/task/") + entry->d_name;
        const std::string name = ReadSmallFile(dir + "/comm", 64);
        if (name.compare(0, sizeof kThreadPrefix - 1, kThreadPrefix) != 0) continue;
        unsigned long long ticks = 0;
        if (!ParseThreadTicks(ReadSmallFile(dir + "/stat", 4096), ticks)) continue;
        ++sample.threads;
        total += ticks;
    }
    closedir(tasks);
    if (sample.threads == 0 || ticksPerSecond <= 0) return std::nullopt;
    sample.cpuSeconds = static_cast<double>(total) / static_cast<double>(ticksPerSecond);
    return sample;
}
