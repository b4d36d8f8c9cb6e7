// The T key and the per-pass timers in whole frames on the fake platform and the recording GL.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "app/main_frame.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

class PassTimesTest : public FrameTest {
protected:
    void Start(bool timerQuery) {
        recgl::SetString(GL_EXTENSIONS, (std::string(kCompleteGLExtensions) +
                                         (timerQuery ? " GL_ARB_timer_query" : "")).c_str());
        MakeFrame();
        ASSERT_NE(frame->m_renderer, nullptr);
    }
    void PressT() { frame->OnKeyDown(0x54, 1, 0); }
};

TEST_F(PassTimesTest, WithoutTimerQueriesTDoesNothing) {
    Start(false);
    PressT();
    EXPECT_FALSE(frame->m_showPassTimes);
    const std::size_t mark = recgl::Mark();
    frame->RenderFrame();
    EXPECT_TRUE(recgl::CallsTo("glBeginQuery", mark).empty());
}

TEST_F(PassTimesTest, UntilTIsPressedAFrameMakesNoQuery) {
    Start(true);
    const std::size_t mark = recgl::Mark();
    frame->RenderFrame();
    frame->RenderFrame();
    for (const char* name : {"glGenQueries", "glBeginQuery", "glGetQueryObjectiv"}) {
        EXPECT_EQ(recgl::CallsTo(name, mark).size(), 0u) << name;
    }
}

// With T on, every draw of the frame lies inside one of the passes' queries: the main pass, the
// render textures (both on the first frame), the water (its 32 strips), the coronas and the
// overlay, which now also draws the line of times.
TEST_F(PassTimesTest, WithTEveryDrawOfTheFrameIsTimedAndTheLineIsDrawn) {
    Start(true);
    PressT();
    ASSERT_TRUE(frame->m_showPassTimes);
    const std::size_t mark = recgl::Mark();
    frame->RenderFrame();

    int queries = 0;
    int open = 0;
    int untimedDraws = 0;
    int clearsTimed = 0;
    std::vector<int> drawsPerQuery;
    for (const recgl::Call& call : recgl::CallsSince(mark)) {
        if (call.name == "glBeginQuery") {
            EXPECT_EQ(call.args[0], GL_TIME_ELAPSED);
            EXPECT_EQ(open, 0) << "a query begun inside another";
            ++open;
            ++queries;
            drawsPerQuery.push_back(0);
        } else if (call.name == "glEndQuery") {
            --open;
        } else if (call.name == "glBegin") {
            if (open == 0) ++untimedDraws;
            else ++drawsPerQuery.back();
        } else if (call.name == "glClear" && open > 0) {
            ++clearsTimed;
        }
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(queries, 6);  // main, refraction, reflection, water, coronas, overlay
    EXPECT_EQ(untimedDraws, 0);
    EXPECT_EQ(clearsTimed, 3);  // the window's and both pbuffers'
    ASSERT_EQ(drawsPerQuery.size(), 6u);
    EXPECT_EQ(drawsPerQuery[3], 32);  // the water's strips
    EXPECT_EQ(drawsPerQuery[4], 2);   // one sprite per light
    // The overlay: the counter's glyphs, then "ms: measuring" (nothing is counted yet).
    const std::string counter = CMainFrame::s_fpsHistory.Text();
    EXPECT_EQ(drawsPerQuery[5], static_cast<int>(counter.size() + std::string("ms: measuring").size()));

    // T again: the line goes, and so do the queries.
    PressT();
    const std::size_t after = recgl::Mark();
    frame->RenderFrame();
    EXPECT_TRUE(recgl::CallsTo("glBeginQuery", after).empty());
}

}  // namespace
