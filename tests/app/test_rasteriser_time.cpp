// The benchmark's rasteriser line: thread names, /proc's schedstat and stat texts, a task folder
// laid out as /proc's, and the busy time and efficiency worked out from two samples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/rasteriser_time.h"

namespace {

TEST(RasteriserTime, OnlyTheDriversNumberedThreadsCount) {
    const struct {
        const char* name;
        bool counts;
    } cases[] = {
        {"llvmpipe-0", true}, {"llvmpipe-14", true}, {"llvmpipe-", false}, {"llvmpipe", false},
        {"llvmpipe-1x", false}, {"xllvmpipe-1", false}, {"waterroom", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRasteriserThreadName(c.name), c.counts) << c.name;
}

TEST(RasteriserTime, ProcTextsGiveTheThreadsCpuTime) {
    std::int64_t value = -1;
    EXPECT_TRUE(ParseSchedstat("123456789 67271 1\n", &value));
    EXPECT_EQ(value, 123456789);
    EXPECT_FALSE(ParseSchedstat("", &value));
    EXPECT_FALSE(ParseSchedstat("12x 0 1", &value));

    // utime and stime are fields 14 and 15, counted after the last ')' (the name may hold
    // spaces and parentheses itself).
    const struct {
        const char* stat;
        bool ok;
        std::int64_t ticks;
    } stats[] = {
        {"77 (odd) (name) S 1 2 3 4 5 6 7 8 9 10 111 222 0 0 20 0 1 0\n", true, 333},
        {"4242 (llvmpipe-3) S 1 4200 4200 0 -1 4194368 0 0 0 0 3 5 0 0 20 0 16 0", true, 8},
        {"7 (odd) name)) R 1 2 3 4 5 6 7 8 9 10 1000 1\n", true, 1001},
        {"77 (odd) S 1 2 3 4 5 6 7 8 9 10 111", false, 0},  // cut before stime
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 -11 12", false, 0},
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 11x 12", false, 0},
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 18446744073709551615 1", false, 0},  // past int64
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 9223372036854775807 1", false, 0},   // the sum overflows
        {"no parenthesis 1 2 3", false, 0},
        {"", false, 0},
    };
    for (const auto& c : stats) {
        value = -1;
        EXPECT_EQ(ParseStatTicks(c.stat, &value), c.ok) << c.stat;
        if (c.ok) {
            EXPECT_EQ(value, c.ticks) << c.stat;
        }
    }
}

TEST(RasteriserTime, SampleReadsEveryRasteriserThreadOfATaskFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("rasteriser-" + std::to_string(getpid()));
    const auto write = [&](const std::string& tid, const std::string& file, const std::string& text) {
        fs::create_directories(root / tid);
        std::ofstream(root / tid / file) << text;
    };
    write("10", "comm", "llvmpipe-0\n");
    write("10", "schedstat", "5000000 10 3\n");
    write("11", "comm", "llvmpipe-1\n");  // no schedstat: stat's clock ticks
    write("11", "stat", "11 (llvmpipe-1) S 1 2 3 4 5 6 7 8 9 10 3 4 0 0\n");
    write("12", "comm", "waterroom\n");
    write("12", "schedstat", "999 0 1\n");
    write("13", "comm", "llvmpipe-2\n");  // neither file: left out

    RasteriserThreadTimes sample = SampleRasteriserThreadTimes(root.string());
    fs::remove_all(root);
    ASSERT_EQ(sample.size(), 2u);
    if (sample[0].tid != 10) std::swap(sample[0], sample[1]);
    EXPECT_EQ(sample[0].tid, 10);
    EXPECT_EQ(sample[0].cpuNs, 5000000);
    EXPECT_EQ(sample[1].tid, 11);
    EXPECT_EQ(sample[1].cpuNs, 7 * (1000000000 / sysconf(_SC_CLK_TCK)));
    EXPECT_TRUE(SampleRasteriserThreadTimes((root / "gone").string()).empty());
}

TEST(RasteriserTime, ReportGivesBusyTimePerFrameAndThreadAndTheEfficiency) {
    const RasteriserThreadTimes first = {{1, 1000000}, {2, 0}};
    // Thread 3 started between the samples: its time is not the benchmark's.
    const RasteriserThreadTimes last = {{1, 31000000}, {2, 30000000}, {3, 99000000}};
    EXPECT_EQ(RasteriserReport(first, last, 10, 0.1),
              "rasteriser: 2 threads, each busy 3.00 ms per frame of 10.00 ms on average: "
              "efficiency 30 %");
    const std::string none = "rasteriser: no driver threads of its own found (the driver draws "
                             "on the program's thread)";
    const std::optional<RasteriserBusy> busy = RasteriserBusyBetween(first, last, 10, 0.1);
    ASSERT_TRUE(busy.has_value());
    EXPECT_EQ(busy->threads, 2);
    EXPECT_DOUBLE_EQ(busy->busyMsPerFrame, 6.0);  // the benchmark report's figure: both threads
    EXPECT_DOUBLE_EQ(busy->Share(), 0.3);
    EXPECT_EQ(RasteriserReport({}, {}, 10, 0.1), none);
    EXPECT_EQ(RasteriserReport(first, last, 0, 0.0), none);
}

}  // namespace
