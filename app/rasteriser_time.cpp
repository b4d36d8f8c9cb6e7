// Rasteriser threads' CPU time from /proc/<pid>/task/<tid>/{comm,schedstat,stat}.
#include "app/rasteriser_time.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>

namespace {

// Reads through the stream buffer to the end instead of asking for the size first, because files
// under /proc report a size of 0. An empty file still counts as read, with an empty text.
bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

// A non-negative decimal number at `*p`, skipping leading blanks; advances `*p` past it.
bool ReadNumber(const char** p, std::int64_t* value) {
    while (**p == ' ') ++*p;
    // Tested before strtoll, which would itself take a sign or other white space: "-5" and "+5"
    // stop here.
    if (**p < '0' || **p > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(*p, &end, 10);
    if (errno != 0) return false;
    *value = parsed;
    *p = end;
    return true;
}

// Prefers schedstat, which is already in nanoseconds, and falls back to stat when that file is
// missing or does not parse. False when neither gives a figure, and the caller then leaves the
// thread out of its sample.
bool ThreadCpuNs(const std::string& dir, std::int64_t* ns) {
    std::string text;
    if (ReadFile(dir + "/schedstat", &text) && ParseSchedstat(text, ns)) return true;
    std::int64_t ticks = 0;
    if (!ReadFile(dir + "/stat", &text) || !ParseStatTicks(text, &ticks)) return false;
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (perSecond <= 0) return false;
    *ns = ticks * (1000000000 / perSecond);
    // With 100 ticks per second one tick is 10000000 ns, so 250 ticks become 2.5 seconds.
    return true;
}

}  // namespace

bool IsRasteriserThreadName(const std::string& name) {
    const std::string prefix = "llvmpipe-";
    // The bare prefix is refused as well, so at least one digit must follow: "llvmpipe-3" passes,
    // "llvmpipe-" and "llvmpipe-3a" do not.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

bool ParseSchedstat(const std::string& text, std::int64_t* ns) {
    const char* p = text.c_str();
    // The number must end at a separator. `ns` may already be written when this fails, so it holds
    // a result only if true comes back.
    return ReadNumber(&p, ns) && (*p == ' ' || *p == '\n' || *p == '\0');
}

bool ParseStatTicks(const std::string& text, std::int64_t* ticks) {
    // "tid (name) state ppid ..." with utime and stime the 14th and 15th fields.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    // Cutting after the last parenthesis leaves the state as the first word, which is why the
    // count below starts at 3.
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    std::int64_t utime = 0;
    std::int64_t stime = 0;
    for (int index = 3; index <= 15 && (fields >> field); ++index) {
        if (index < 14) continue;
        const char* p = field.c_str();
        std::int64_t value = 0;
        if (!ReadNumber(&p, &value) || *p != '\0') return false;
        (index == 14 ? utime : stime) = value;
        if (index == 15) {
            if (stime > INT64_MAX - utime) return false;  // the sum would overflow
            *ticks = utime + stime;
            return true;
        }
    }
    return false;
}

RasteriserThreadTimes SampleRasteriserThreadTimes(const std::string& taskDir) {
    RasteriserThreadTimes sample;
    DIR* dir = opendir(taskDir.c_str());
    if (dir == nullptr) return sample;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", and whatever else is not wholly a number.
        if (end == entry->d_name || *end != '\0') continue;
        const std::string threadDir = taskDir + "/" + entry->d_name;
        std::string name;
        // A thread can end between the directory listing and this read; it is then passed over.
        if (!ReadFile(threadDir + "/comm", &name)) continue;
        while (!name.empty() && name.back() == '\n') name.pop_back();
        std::int64_t ns = 0;
        if (IsRasteriserThreadName(name) && ThreadCpuNs(threadDir, &ns)) sample.push_back({tid, ns});
    }
    closedir(dir);
    return sample;
}

std::optional<RasteriserBusy> RasteriserBusyBetween(const RasteriserThreadTimes& first,
                                                    const RasteriserThreadTimes& last,
                                                    std::size_t frames, double seconds) {
    std::map<long, std::int64_t> before;
    for (const RasteriserThread& t : first) before[t.tid] = t.cpuNs;
    RasteriserBusy busy;
    std::int64_t busyNs = 0;
    for (const RasteriserThread& t : last) {
        const auto found = before.find(t.tid);
        if (found == before.end()) continue;
        ++busy.threads;
        // A thread id can be reused by a younger thread with less CPU time, so a negative
        // difference counts as 0.
        busyNs += std::max<std::int64_t>(0, t.cpuNs - found->second);
    }
    if (busy.threads == 0 || frames == 0 || seconds <= 0.0) return std::nullopt;
    // For example, 4 threads with 8 s of CPU time together over 100 frames in 2.5 s give 80 ms per
    // frame, 20 ms per thread, a frame time of 25 ms and a share of 0.8.
    busy.busyMsPerFrame = static_cast<double>(busyNs) / 1e6 / static_cast<double>(frames);
    busy.frameMs = seconds * 1000.0 / static_cast<double>(frames);
    return busy;
}

std::string RasteriserReport(const RasteriserThreadTimes& first, const RasteriserThreadTimes& last,
                             std::size_t frames, double seconds) {
    const std::optional<RasteriserBusy> busy = RasteriserBusyBetween(first, last, frames, seconds);
    if (!busy) {
        return "rasteriser: no driver threads of its own found (the driver draws on the "
               "program's thread)";
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "rasteriser: %d threads, each busy %.2f ms per frame of %.2f ms on average: "
                  "efficiency %.0f %%",
                  busy->threads, busy->PerThreadMs(), busy->frameMs, 100.0 * busy->Share());
    return line;
}
