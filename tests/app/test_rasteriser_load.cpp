// The rasteriser threads' CPU time: the two fields read from hand-typed stat lines (names with
// spaces and parentheses, cut or malformed lines refused), and a real sample of this process.
#include <gtest/gtest.h>

#include <string>

#include "app/rasteriser_load.h"

namespace {

TEST(RasteriserLoad, ReadsUserAndSystemTicksFromAStatLine) {
    struct Case {
        const char* stat;
        bool ok;
        unsigned long long ticks;
    };
    const Case cases[] = {
        {"4242 (llvmpipe-3) S 4200 4200 17 34816 4200 1077936192 12 0 0 0 150 37 0 0 20 0 16 0", true, 187},
        {"4242 (llvmpipe-3) S 1 4200 4200 0 -1 4194368 0 0 0 0 3 5 0 0 20 0 16 0", true, 8},  // no terminal
        {"7 (odd) name)) R 1 2 3 4 5 6 7 8 9 10 1000 1\n", true, 1001},  // the last ')' ends the name
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 11", false, 0},                     // cut before stime
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 -11 12", false, 0},
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 11x 12", false, 0},
        {"7 (x) S 1 2 3 4 5 6 7 8 9 10 18446744073709551615 1", false, 0},  // the sum overflows
        {"7 x S 1 2 3 4 5 6 7 8 9 10 11 12", false, 0},                   // no parentheses
        {"", false, 0},
    };
    for (const Case& c : cases) {
        unsigned long long ticks = 0;
        EXPECT_EQ(ParseThreadTicks(c.stat, ticks), c.ok) << c.stat;
        if (c.ok) {
            EXPECT_EQ(ticks, c.ticks) << c.stat;
        }
    }
}

TEST(RasteriserLoad, AProcessWithoutRasteriserThreadsHasNoSample) {
    // The unit tests make no GL context: no llvmpipe threads.
    EXPECT_FALSE(SampleRasteriserThreads().has_value());
}

}  // namespace
