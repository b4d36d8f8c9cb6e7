// The performance counter (CLOCK_MONOTONIC in nanoseconds) and the time-stamp counter.
#include <ctime>

#include "platform/win32.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {

bool s_driven = false;             // a simulated clock replaces the counter
std::uint64_t s_drivenValue = 0;

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = MonotonicNanoseconds();
    return TRUE;
}

std::uint64_t ReadTimeStampCounter() {
    if (s_driven) return s_drivenValue;
#if defined(__x86_64__) || defined(__i386__)
    // Steady on these machines (constant_tsc); callers measure its rate.
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(MonotonicNanoseconds());
#endif
}

void DriveTimeStampCounter(std::uint64_t value) {
    s_driven = true;
    s_drivenValue = value;
}
