// The frame clock: the processor's time-stamp counter, calibrated once against the performance
// counter, stepped at the start of every frame.
//
// Units: frame time dt in 10 microseconds (1/100,000 s); camera step in world units (500 per
// second); animation time 3.0 per second; the scene clock in 2^-20 s since the counter started.
#pragma once

#include <cstdint>

// Time-stamp-counter ticks per second, measured over a short busy wait (a few milliseconds).
// Always at least 1.
std::int64_t MeasureCpuFrequency();

struct FrameStep {
    float dt;                  // frame time, 10 us units; 0 on the first frame
    float cameraStep;          // world units to move this frame
    float animationTime;       // the animation clock after this frame's advance
    std::int64_t sceneClock;   // absolute time of the counter, 2^-20 s
};

// The frame-rate sample of a frame time, frames per second (not finite for dt 0).
inline float FrameRateSample(float dt) { return static_cast<float>(100000.0 / dt); }

// (stamp x 1024) / (ticksPerSecond / 1024) without overflowing 64 bits: it keeps increasing for
// any counter value.
std::int64_t SceneClock(std::uint64_t stamp, std::int64_t ticksPerSecond);

// The clock state: one instance for the process, owned by the frame window.
class FrameClock {
public:
    // Reads the counter and advances the clock by the time since the previous step; a counter
    // that went back counts as no time, and the scene clock never decreases.
    FrameStep Step(std::int64_t ticksPerSecond);

    float AnimationTime() const { return m_animationTime; }
    // The step the last Step returned.
    const FrameStep& LastStep() const { return m_last; }

    // The step a frame time gives at a scene clock, advancing the animation clock as Step does:
    // a recorded frame time played back.
    FrameStep Advance(float dt, std::int64_t sceneClock);
    // The next Step returns `step` as it stands instead of reading the counter (the animation
    // clock takes its value): a frame rendered again from what a shot or a recording holds.
    void ForceNextStep(const FrameStep& step);

private:
    std::uint64_t m_lastStamp = 0;  // counter at the previous frame; 0 before the first
    bool m_firstFrame = true;
    float m_animationTime = 0.0f;
    std::int64_t m_sceneClock = 0;  // the largest scene clock handed out so far
    FrameStep m_last{};
    bool m_forced = false;
    FrameStep m_forcedStep{};
};
