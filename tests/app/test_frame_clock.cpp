// The frame clock on the fake counters.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frame_clock.h"
#include "platform/fake/fake_platform.h"

namespace {

// Ticks per second; at this rate one tick is one nanosecond.
constexpr std::int64_t kGHz = 1000000000;

TEST(FrameClock, FirstFrameMeasuresNothingThenTenMillisecondsGiveTheUnits) {
    fake::Reset();
    FrameClock clock;
    fake::SetTimeStamp(123456789);
    // The counter starts far from zero, so a clock that measured from zero instead of from its
    // first reading would report a false step here.
    FrameStep first = clock.Step(kGHz);
    EXPECT_EQ(first.dt, 0.0f);
    EXPECT_EQ(first.cameraStep, 0.0f);
    EXPECT_EQ(first.animationTime, 0.0f);
    // A step of zero has no frame rate, so whoever uses the sample must expect a value that is not
    // finite.
    EXPECT_FALSE(std::isfinite(FrameRateSample(first.dt)));

    fake::SetTimeStamp(123456789 + 10000000);  // 10 ms at 1 GHz
    FrameStep second = clock.Step(kGHz);
    // 10 ms gives 1000, so dt counts hundredths of a millisecond. The camera step is 0.005 of
    // that, the animation time advances by 3 per second, and the rate is 100000 / 1000 = 100.
    EXPECT_FLOAT_EQ(second.dt, 1000.0f);
    EXPECT_FLOAT_EQ(second.cameraStep, 5.0f);
    EXPECT_FLOAT_EQ(second.animationTime, 0.03f);
    EXPECT_FLOAT_EQ(FrameRateSample(second.dt), 100.0f);

    fake::SetTimeStamp(123456789 + 20000000);
    // The animation time adds up over the frames: 0.03 + 0.03.
    EXPECT_FLOAT_EQ(clock.Step(kGHz).animationTime, 0.06f);
}

TEST(FrameClock, SceneClockCountsFromTheCounterOrigin) {
    EXPECT_EQ(SceneClock(1000000000, kGHz), 1048576);  // one second in 2^-20 s
    EXPECT_EQ(SceneClock(0, kGHz), 0);

    fake::Reset();
    FrameClock clock;
    fake::SetTimeStamp(1000000000);
    EXPECT_EQ(clock.Step(kGHz).sceneClock, 1048576);
}

TEST(FrameClock, SceneClockKeepsIncreasingPastTwoToThe53Ticks) {
    const std::int64_t rate = 2445406000;  // a few GHz
    // From 2^53 on, a double no longer holds every integer, and stamp * 2^20 has long outgrown 64
    // bits. The loop crosses this point in thirds of a second and runs about 1000 seconds past it,
    // and every step must still advance the clock.
    const std::uint64_t around = std::uint64_t{1} << 53;
    std::int64_t previous = SceneClock(around - 4 * rate, rate);
    for (std::uint64_t stamp = around - 3 * rate; stamp < around + 1000 * std::uint64_t(rate);
         stamp += std::uint64_t(rate) / 3) {
        const std::int64_t now = SceneClock(stamp, rate);
        ASSERT_GT(now, previous) << "at stamp " << stamp;
        previous = now;
    }
    // Exact where the 64-bit product still fits: (stamp * 1024) / (rate / 1024).
    const std::uint64_t small = 123456789012ull;
    // The divisor is cut to a whole number first: 2445406000 / 1024 gives 2388091, and the
    // expected value carries that same rounding.
    EXPECT_EQ(SceneClock(small, rate), static_cast<std::int64_t>(small * 1024 / (rate / 1024)));
}

TEST(FrameClock, ACounterSteppingBackCountsAsNoTimeAndTheSceneClockHolds) {
    fake::Reset();
    FrameClock clock;
    fake::SetTimeStamp(5 * kGHz);
    clock.Step(kGHz);
    fake::SetTimeStamp(5 * kGHz + 10000000);
    const FrameStep before = clock.Step(kGHz);

    fake::SetTimeStamp(4 * kGHz);  // one second back
    const FrameStep back = clock.Step(kGHz);
    EXPECT_EQ(back.dt, 0.0f);
    EXPECT_EQ(back.cameraStep, 0.0f);
    EXPECT_EQ(back.animationTime, before.animationTime);
    EXPECT_EQ(back.sceneClock, before.sceneClock);

    // Time runs on from the new value; the scene clock holds until the counter passes it again.
    fake::SetTimeStamp(4 * kGHz + 10000000);
    // Measured from the new baseline of 4 s, so the step is a normal 10 ms. The scene clock would
    // stand at 4.01 s, still below the 5.01 s it holds.
    const FrameStep after = clock.Step(kGHz);
    EXPECT_FLOAT_EQ(after.dt, 1000.0f);
    EXPECT_EQ(after.sceneClock, before.sceneClock);
    fake::SetTimeStamp(6 * kGHz);
    EXPECT_EQ(clock.Step(kGHz).sceneClock, SceneClock(6 * kGHz, kGHz));
}

TEST(FrameClock, CalibrationScalesTheCounterDifferences) {
    fake::Reset();
    fake::SetPerformanceFrequency(kGHz);
    fake::SetPerformanceCounter(5000, 2000000);  // 2 ms between the two reads
    fake::SetTimeStamp(1, 5000000);              // 5,000,000 ticks between them
    // 5,000,000 ticks in 0.002 s make 2,500,000,000 per second.
    EXPECT_EQ(MeasureCpuFrequency(), 2500000000);
}

TEST(FrameClock, CalibrationSurvivesAStoppedPerformanceCounter) {
    fake::Reset();
    fake::SetPerformanceFrequency(3579545);
    // Both reads return 42, so no time seems to pass and there is nothing to divide the 1000 ticks
    // by.
    fake::SetPerformanceCounter(42, 0);
    fake::SetTimeStamp(0, 1000);
    EXPECT_EQ(MeasureCpuFrequency(), 3579545);  // falls back to the counter's own rate
}

}  // namespace
