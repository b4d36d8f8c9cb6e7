#include "app/frame_clock.h"

#include "platform/win32.h"

namespace {

constexpr int kBusyWaitIterations = 2500000;
constexpr int kCalibrationAttempts = 4;

void BusyWait() {
    // volatile keeps the loop: it only lets time pass.
    for (volatile int i = kBusyWaitIterations; i > 0; i = i - 1) {
    }
}

}  // namespace

std::int64_t MeasureCpuFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int attempt = 0; attempt < kCalibrationAttempts; ++attempt) {
        LARGE_INTEGER c0;
        LARGE_INTEGER c1;
        QueryPerformanceCounter(&c0);
        const std::uint64_t t0 = ReadTimeStampCounter();
        BusyWait();
        QueryPerformanceCounter(&c1);
        const std::uint64_t t1 = ReadTimeStampCounter();
        const std::int64_t counts = c1.QuadPart - c0.QuadPart;
        if (counts <= 0) continue;  // the performance counter did not advance: measure again
        __extension__ using Wide = __int128;
        const Wide ticks = static_cast<Wide>(static_cast<std::int64_t>(t1 - t0)) * frequency.QuadPart / counts;
        if (ticks >= 1) return static_cast<std::int64_t>(ticks);
    }
    // No usable measurement: count time in performance-counter units.
    return frequency.QuadPart >= 1 ? frequency.QuadPart : 1;
}

std::int64_t SceneClock(std::uint64_t stamp, std::int64_t ticksPerSecond) {
    std::uint64_t divisor = static_cast<std::uint64_t>(ticksPerSecond / 1024);
    if (divisor == 0) divisor = 1;
    // (q d + r) 1024 / d = 1024 q + 1024 r / d, and 1024 r < 1024 d fits.
    const std::uint64_t q = stamp / divisor;
    const std::uint64_t r = stamp % divisor;
    return static_cast<std::int64_t>(q * 1024 + (r * 1024) / divisor);
}

FrameStep FrameClock::Step(std::int64_t ticksPerSecond) {
    std::uint64_t previous = m_lastStamp;
    const std::uint64_t now = ReadTimeStampCounter();
    m_lastStamp = now;
    if (m_firstFrame) {
        previous = now;
        m_firstFrame = false;
    }
    // A counter that steps back (another processor's counter, a resumed machine) measures
    // nothing rather than a wrapped-around eternity.
    const std::uint64_t elapsed = now >= previous ? now - previous : 0;
    if (m_forced) {
        m_forced = false;
        m_animationTime = m_forcedStep.animationTime;
        m_last = m_forcedStep;
        return m_last;
    }

    const auto dt = static_cast<float>(static_cast<double>(elapsed) * 100000.0 / static_cast<double>(ticksPerSecond));
    // The scene clock never runs backwards: it holds until the counter passes its last value.
    const std::int64_t sceneClock = SceneClock(now, ticksPerSecond);
    m_last = Advance(dt, sceneClock > m_sceneClock ? sceneClock : m_sceneClock);
    return m_last;
}

FrameStep FrameClock::Advance(float dt, std::int64_t sceneClock) {
    FrameStep step;
    step.dt = dt;
    step.cameraStep = static_cast<float>(step.dt * 0.005);
    m_animationTime = static_cast<float>(m_animationTime + step.dt * 0.00003);
    step.animationTime = m_animationTime;
    m_sceneClock = sceneClock;
    step.sceneClock = sceneClock;
    return step;
}

void FrameClock::ForceNextStep(const FrameStep& step) {
    m_forced = true;
    m_forcedStep = step;
}
