// Mode choice: depth first (exact, else the smallest above, else the largest below), then the
// nearest width, height and refresh, ties to the mode enumerated first.
#include <gtest/gtest.h>

#include <vector>

#include "app/display_mode.h"
#include "platform/fake/fake_platform.h"

namespace {

// One request, the modes on offer and the expected outcome. When `switches` is false the chosen
// values are not read, and the case leaves them at 0.
struct ModeCase {
    const char* what;
    std::vector<DEVMODE> offered;
    int width, height, bits, refresh;
    bool switches;
    DWORD chosenWidth, chosenHeight, chosenBits, chosenRefresh;
};

class DisplayModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DisplayModeTest, ChoosesTheNearestOfferedMode) {
    const ModeCase& c = GetParam();
    fake::Reset();
    fake::SetDisplayModes(c.offered);

    EXPECT_EQ(SetDisplayMode(c.width, c.height, c.bits, c.refresh), c.switches);

    const auto& changes = fake::DisplayChanges();
    if (!c.switches) {
        // A refusal must come before any display change is requested, not after a failed one. The
        // return then keeps the checks below from indexing an empty list.
        EXPECT_TRUE(changes.empty());
        return;
    }
    // ASSERT rather than EXPECT, because the lines below read the first element.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].restore);
    EXPECT_EQ(changes[0].flags, CDS_FULLSCREEN);
    EXPECT_EQ(changes[0].mode.dmPelsWidth, c.chosenWidth);
    EXPECT_EQ(changes[0].mode.dmPelsHeight, c.chosenHeight);
    EXPECT_EQ(changes[0].mode.dmBitsPerPel, c.chosenBits);
    EXPECT_EQ(changes[0].mode.dmDisplayFrequency, c.chosenRefresh);
}

using fake::Mode;

// The distances decide the cases. For width 912, both 800 and 1024 are 112 away, so the first
// offered wins. For refresh 85, 75 is 10 away and 100 is 15. In the height case, width 1024 is
// settled first, which drops 1280 by 768 although its height is exact; of the heights left, 600 is
// 168 away and 1024 is 256. An exact depth likewise outranks an exact size: 32 bits leaves only
// 1280 by 1024. Test names use the index, since the descriptions hold spaces and punctuation that
// gtest names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayModeTest,
    ::testing::Values(
        ModeCase{"16 and 32 offered, 24 asked: the smallest depth above",
                 {Mode(1024, 768, 16, 85), Mode(1024, 768, 32, 85), Mode(1024, 768, 16, 60)},
                 1024, 768, 24, 85, true, 1024, 768, 32, 85},
        ModeCase{"only 16 offered, 32 asked: the largest below",
                 {Mode(800, 600, 8, 60), Mode(1024, 768, 16, 60), Mode(1280, 1024, 16, 60)},
                 1024, 768, 32, 85, true, 1024, 768, 16, 60},
        ModeCase{"exact depth met late: every other depth goes",
                 {Mode(1024, 768, 16, 85), Mode(1024, 768, 24, 85), Mode(1280, 1024, 32, 60)},
                 1024, 768, 32, 85, true, 1280, 1024, 32, 60},
        ModeCase{"widths 800/1024/1280, 1000 asked: 1024",
                 {Mode(800, 600, 32, 60), Mode(1024, 768, 32, 60), Mode(1280, 1024, 32, 60)},
                 1000, 768, 32, 60, true, 1024, 768, 32, 60},
        ModeCase{"912 asked: 800 and 1024 equally near, 800 met first",
                 {Mode(800, 768, 32, 60), Mode(1024, 768, 32, 60), Mode(1280, 768, 32, 60)},
                 912, 768, 32, 60, true, 800, 768, 32, 60},
        ModeCase{"refresh 60/75/100, 85 asked: 75",
                 {Mode(1024, 768, 32, 60), Mode(1024, 768, 32, 75), Mode(1024, 768, 32, 100)},
                 1024, 768, 32, 85, true, 1024, 768, 32, 75},
        ModeCase{"height chosen among the modes of the chosen width only",
                 {Mode(1024, 600, 32, 60), Mode(1280, 768, 32, 60), Mode(1024, 1024, 32, 60)},
                 1024, 768, 32, 60, true, 1024, 600, 32, 60},
        ModeCase{"nothing offered: no switch", {}, 1024, 768, 32, 85, false, 0, 0, 0, 0}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// The mode is on offer here, so the request does go out and is recorded once; false comes from its
// result, unlike the case with nothing offered.
TEST(DisplayMode, AFailedSwitchReportsFalse) {
    fake::Reset();
    fake::SetDisplayModes({fake::Mode(1024, 768, 32, 85)});
    fake::SetChangeDisplayResult(DISP_CHANGE_FAILED);
    EXPECT_FALSE(SetDisplayMode(1024, 768, 32, 85));
    EXPECT_EQ(fake::DisplayChanges().size(), 1u);
}

}  // namespace
