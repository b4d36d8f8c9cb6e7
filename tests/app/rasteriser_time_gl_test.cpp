// The rasteriser threads of the real driver (Mesa llvmpipe): found in /proc where the driver
// runs them, their time growing while it draws, and never more than the whole process's CPU
// time (getrusage, an independent count).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "app/rasteriser_time.h"
#include "tests/support/offscreen_gl.h"

namespace {

// User and system time of all the process's threads together, in nanoseconds: a timeval of 1 s and
// 500000 us counts as 1500000000.
std::int64_t ProcessCpuNs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_usec) * 1000;
    };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

std::int64_t Total(const RasteriserThreadTimes& sample) {
    std::int64_t ns = 0;
    for (const RasteriserThread& t : sample) ns += t.cpuNs;
    return ns;
}

TEST(RasteriserTimeGL, TheDriversThreadsAreFoundAndTheirTimeGrowsWhileItDraws) {
    const char* threads = std::getenv("LP_NUM_THREADS");
    // With one processor, or LP_NUM_THREADS set to 0, there may be no separate rasteriser threads
    // to find, so the test is skipped rather than failed.
    if (sysconf(_SC_NPROCESSORS_ONLN) < 2 || (threads != nullptr && std::strcmp(threads, "0") == 0)) {
        GTEST_SKIP() << "the driver draws on the program's thread here";
    }
    OffscreenGL gl(512, 512);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    // Waits for the setup's drawing to end, so that it is not counted in the measured interval.
    glFinish();
    const RasteriserThreadTimes first = SampleRasteriserThreadTimes();
    ASSERT_FALSE(first.empty()) << "no llvmpipe-N threads in /proc/self/task";
    const std::int64_t processBefore = ProcessCpuNs();
    for (int i = 0; i < 200; ++i) {
        // Red alternates between 0 and 1 from frame to frame, and a green quad is then drawn over
        // the clear.
        glClearColor(static_cast<float>(i % 2), 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        glColor3f(0, 1, 0);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        // Each frame is completed before the next begins, so the work of all 200 is done when the
        // last sample is taken.
        glFinish();
    }
    const RasteriserThreadTimes last = SampleRasteriserThreadTimes();
    const std::int64_t busy = Total(last) - Total(first);
    EXPECT_GT(busy, 0);
    // The rasteriser threads belong to this process, so their share cannot exceed its total.
    EXPECT_LE(busy, ProcessCpuNs() - processBefore);
    EXPECT_NE(RasteriserReport(first, last, 200, 1.0).find("threads, each busy"), std::string::npos);
}

}  // namespace
