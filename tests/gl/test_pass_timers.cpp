// PassTimers on the recording GL: each query's result is scripted, the performance counter is
// the fake platform's, so the figures can be checked against the plain means of what was put in.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "gl/extensions.h"
#include "gl/pass_timers.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/recording_gl.h"

namespace {

constexpr double kMs = 1e6;  // nanoseconds

struct Timing {
    PassTimerSlot slot;
    double ms;
};

class PassTimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        recgl::Reset();
        ResetExtensionsForTesting();
        fake::SetProcResolver(&recgl::GetProcAddress);
        recgl::SetString(GL_EXTENSIONS, "GL_ARB_multitexture GL_ARB_timer_query");
        InitExtensions(nullptr);
        fake::SetPerformanceFrequency(1000);  // the counter in milliseconds
        timers.SetEnabled(true);
        ASSERT_TRUE(timers.Enabled());
    }
    void TearDown() override { ResetExtensionsForTesting(); }

    // One frame starting at `atMs`, its passes taking what `passes` says.
    void Frame(int atMs, const std::vector<Timing>& passes) {
        fake::SetPerformanceCounter(atMs);
        timers.BeginFrame();
        for (const Timing& pass : passes) {
            recgl::SetQueryElapsed(static_cast<GLuint64>(pass.ms * kMs));
            timers.Begin(pass.slot);
            timers.End(pass.slot);
        }
    }

    PassTimers timers;
};

// Frame i of the scripted run (every 100 ms): main 2 ms; the refraction (4 ms) and the reflection
// (6 ms) take turns; the water 1 ms before frame 20 and 3 ms from then on; the coronas 1 ms on
// even frames only; the overlay 0.25 ms.
std::vector<Timing> ScriptedFrame(int i) {
    std::vector<Timing> passes = {{kSlotMain, 2.0}};
    passes.push_back(i % 2 ? Timing{kSlotRefraction, 4.0} : Timing{kSlotReflection, 6.0});
    passes.push_back({kSlotWater, i < 20 ? 1.0 : 3.0});
    if (i % 2 == 0) passes.push_back({kSlotCoronas, 1.0});
    passes.push_back({kSlotOverlay, 0.25});
    return passes;
}

TEST_F(PassTimersTest, FiguresAreMillisecondsPerFrameOverTheLastSecondAndTheRun) {
    for (int i = 0; i < 40; ++i) Frame(100 * i, ScriptedFrame(i));

    const PassTimes second = timers.LastSecond();
    ASSERT_EQ(second.frames, 10);  // frames 100 ms apart, within one second of the newest
    EXPECT_DOUBLE_EQ(second.ms[0], 2.0);
    EXPECT_DOUBLE_EQ(second.ms[1], 5.0);   // one render texture per frame, 4 and 6 in turn
    EXPECT_DOUBLE_EQ(second.ms[2], 3.0);   // only the late frames
    EXPECT_DOUBLE_EQ(second.ms[3], 0.5);   // absent from every other frame: 0 there
    EXPECT_DOUBLE_EQ(second.ms[4], 0.25);

    // The run: every frame whose results are all in (the last ones may still be out).
    const PassTimes run = timers.WholeRun();
    ASSERT_GE(run.frames, 36);
    ASSERT_LE(run.frames, 39);
    double water = 0.0;
    for (int i = 0; i < run.frames; ++i) water += i < 20 ? 1.0 : 3.0;
    EXPECT_DOUBLE_EQ(run.ms[0], 2.0);
    EXPECT_NEAR(run.ms[2], water / run.frames, 1e-12);
    EXPECT_NEAR(run.ms[1], 5.0, 1.0 / run.frames + 1e-12);
}

TEST_F(PassTimersTest, ResultsThatComeLateAreWaitedForWhenTheirQueryIsNeededAgain) {
    recgl::SetQueriesAvailable(false);  // the driver never says a result is ready
    for (int i = 0; i < 12; ++i) Frame(100 * i, {{kSlotMain, 2.0 + i}});

    // Each slot rings through four queries: the fifth Begin must read the first one, waiting.
    const auto reads = recgl::CallsTo("glGetQueryObjectui64v");
    ASSERT_EQ(reads.size(), 8u);
    EXPECT_EQ(reads[0].args[1], GL_QUERY_RESULT);
    EXPECT_EQ(recgl::CallsTo("glGenQueries").size(), 1u);

    recgl::SetQueriesAvailable(true);
    Frame(1200, {});
    const PassTimes run = timers.WholeRun();
    ASSERT_EQ(run.frames, 12);  // none lost
    EXPECT_DOUBLE_EQ(run.ms[0], 2.0 + 5.5);
}

TEST_F(PassTimersTest, AFrameWithAResultLongerThanPossibleIsLeftOut) {
    Frame(0, {{kSlotMain, 2.0}});
    Frame(100, {{kSlotMain, 5000.0}});  // 5 s in a 100 ms frame: llvmpipe's first query does this
    Frame(200, {{kSlotMain, 4.0}});
    Frame(300, {});
    const PassTimes run = timers.WholeRun();
    ASSERT_EQ(run.frames, 2);
    EXPECT_DOUBLE_EQ(run.ms[0], 3.0);
}

TEST_F(PassTimersTest, OffTheyMakeNoGLCallAndWithoutTheExtensionTheyStayOff) {
    timers.SetEnabled(false);
    const std::size_t mark = recgl::Mark();
    Frame(0, ScriptedFrame(0));
    EXPECT_TRUE(recgl::CallsSince(mark).empty());
    EXPECT_EQ(timers.WholeRun().frames, 0);

    // Turned on again: a new measurement.
    Frame(0, {{kSlotMain, 1.0}});
    timers.SetEnabled(true);
    Frame(100, {{kSlotMain, 2.0}});
    Frame(200, {});
    EXPECT_EQ(timers.WholeRun().frames, 1);
    EXPECT_DOUBLE_EQ(timers.WholeRun().ms[0], 2.0);

    for (const char* missing : {"", "glGetQueryObjectui64v"}) {
        SCOPED_TRACE(missing);
        ResetExtensionsForTesting();
        recgl::SetString(GL_EXTENSIONS, *missing ? "GL_ARB_timer_query" : "GL_ARB_multitexture");
        if (*missing) recgl::SetMissingProc(missing);
        InitExtensions(nullptr);
        PassTimers other;
        other.SetEnabled(true);
        EXPECT_FALSE(PassTimers::Available());
        EXPECT_FALSE(other.Enabled());
    }
}

TEST(PassTimesText, NamesEachPassWithOneDecimal) {
    PassTimes times;
    EXPECT_EQ(PassTimesText(times), "ms: measuring");
    times.frames = 3;
    const double ms[kTimedPassCount] = {12.34, 4.5, 2.06, 0.0, 0.25};
    for (int p = 0; p < kTimedPassCount; ++p) times.ms[p] = ms[p];
    EXPECT_EQ(PassTimesText(times), "ms main 12.3 textures 4.5 water 2.1 coronas 0.0 overlay 0.2");
}

}  // namespace
