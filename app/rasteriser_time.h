// The CPU time of the GL driver's rasteriser threads (Mesa llvmpipe names them "llvmpipe-N"),
// read from /proc, so that the benchmark can say whether the driver or the program waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RasteriserThread {
    long tid = 0;
    std::int64_t cpuNs = 0;  // user and system time so far
};

// Every rasteriser thread of the process at one moment.
using RasteriserThreadTimes = std::vector<RasteriserThread>;

// True for a thread name the driver gives its rasteriser threads ("llvmpipe-0" ...).
bool IsRasteriserThreadName(const std::string& name);

// The CPU time in a thread's schedstat text ("run-ns wait-ns slices"); false when unreadable.
bool ParseSchedstat(const std::string& text, std::int64_t* ns);
// User plus system time in clock ticks from a thread's stat text (the name in parentheses may
// hold spaces and parentheses itself); false when unreadable.
bool ParseStatTicks(const std::string& text, std::int64_t* ticks);

// The rasteriser threads found under `taskDir` (one folder per thread with comm, schedstat and
// stat, as /proc/self/task has), with their CPU time; schedstat's nanoseconds where the kernel
// keeps them, stat's clock ticks otherwise.
RasteriserThreadTimes SampleRasteriserThreadTimes(const std::string& taskDir = "/proc/self/task");

// How busy the rasteriser threads were between two samples, over `frames` frames that took
// `seconds` (only threads present in both samples count: one started later is not the run's).
struct RasteriserBusy {
    int threads = 0;
    double busyMsPerFrame = 0.0;  // all the threads together
    double frameMs = 0.0;         // the mean frame time
    double PerThreadMs() const { return busyMsPerFrame / threads; }
    double Share() const { return PerThreadMs() / frameMs; }  // busy time over wall time
};

// Nothing when there are no such threads, no frames or no time.
std::optional<RasteriserBusy> RasteriserBusyBetween(const RasteriserThreadTimes& first,
                                                    const RasteriserThreadTimes& last,
                                                    std::size_t frames, double seconds);

// The benchmark's line about the driver: each thread's busy time per frame and that time over
// the mean frame time as the efficiency. Says so when there are no such threads.
std::string RasteriserReport(const RasteriserThreadTimes& first, const RasteriserThreadTimes& last,
                             std::size_t frames, double seconds);
