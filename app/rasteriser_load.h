// How busy the driver's rasteriser threads were over a benchmark: llvmpipe draws on worker
// threads named "llvmpipe-N", whose CPU time Linux keeps per thread in /proc/self/task. Nothing
// is measured where there are no such threads (another driver, another system).
#pragma once

#include <optional>
#include <string>

struct RasteriserSample {
    int threads = 0;
    double cpuSeconds = 0.0;  // user and system time of those threads together
};

// The rasteriser threads' CPU time now; nothing when the process has none.
std::optional<RasteriserSample> SampleRasteriserThreads();

// The user and system time, in clock ticks, from the text of a /proc/.../stat file (the
// command name in parentheses may itself hold spaces and parentheses). False for text that
// does not hold them.
bool ParseThreadTicks(const std::string& stat, unsigned long long& ticks);
