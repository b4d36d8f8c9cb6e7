// The overlay text's glyph quads and the frame-rate text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scene/scene.h"
#include "tests/support/recording_gl.h"

namespace {

// One glyph as drawn. In overlay space y grows downwards, so y0 is the top edge and y1 the bottom.
struct GlyphQuad {
    float s0, t0, s1, t1;  // texture coordinates of the top-left and bottom-right corners
    float x0, y0, x1, y1;  // overlay-space corners
};

// The quads drawn since `mark`, from the glTexCoord2f / glVertex2f pairs.
std::vector<GlyphQuad> Quads(std::size_t mark) {
    const auto coords = recgl::CallsTo("glTexCoord2f", mark);
    const auto vertices = recgl::CallsTo("glVertex2f", mark);
    EXPECT_EQ(coords.size(), vertices.size());
    std::vector<GlyphQuad> quads;
    // Four vertices make a quad; the first and third are opposite corners, which is enough for an
    // upright rectangle. Eight pairs give quads at i = 0 and 4, and an incomplete last group is
    // dropped.
    for (std::size_t i = 0; i + 3 < coords.size(); i += 4) {
        quads.push_back(GlyphQuad{float(coords[i].args[0]), float(coords[i].args[1]), float(coords[i + 2].args[0]),
                                  float(coords[i + 2].args[1]), float(vertices[i].args[0]),
                                  float(vertices[i].args[1]), float(vertices[i + 2].args[0]),
                                  float(vertices[i + 2].args[1])});
    }
    return quads;
}

TEST(OverlayText, DigitsSixAndZero) {
    recgl::Reset();
    DrawOverlayText("60", 0.02f, 0.02f, 0.03f, 0.03f);
    const auto quads = Quads(0);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].s0, 0.375f);  // code 54: column 6, row 3
    EXPECT_FLOAT_EQ(quads[0].s1, 0.4375f);
    // The font is a 16 x 16 grid, so a cell is 1/16 = 0.0625 wide and high. Code 54 is 3 * 16 + 6,
    // which gives s0 = 6/16 = 0.375 and t0 = 3/16 = 0.1875.
    EXPECT_FLOAT_EQ(quads[0].t0, 0.1875f);
    EXPECT_FLOAT_EQ(quads[0].t1, 0.25f);
    EXPECT_FLOAT_EQ(quads[0].x0, 0.02f);
    EXPECT_FLOAT_EQ(quads[0].x1, 0.05f);
    EXPECT_FLOAT_EQ(quads[0].y0, 0.02f);
    EXPECT_FLOAT_EQ(quads[0].y1, 0.05f);
    EXPECT_FLOAT_EQ(quads[1].x0, 0.05f);
    EXPECT_FLOAT_EQ(quads[1].x1, 0.08f);
    EXPECT_FLOAT_EQ(quads[1].s0, 0.0f);  // code 48
}

TEST(OverlayText, GlyphsAdvanceByTheirWidthAndLinesByTheirHeight) {
    recgl::Reset();
    DrawOverlayText("12\n3", 0.1f, 0.2f, 0.03f, 0.05f);
    const auto quads = Quads(0);
    // Four characters but three quads: the line feed moves the position and draws nothing.
    ASSERT_EQ(quads.size(), 3u);
    const float expected[3][4] = {  // x0, y0, x1, y1
        {0.1f, 0.2f, 0.13f, 0.25f},
        {0.13f, 0.2f, 0.16f, 0.25f},
        {0.1f, 0.25f, 0.13f, 0.3f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(quads[i].x0, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].y0, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(quads[i].x1, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(quads[i].y1, expected[i][3]) << i;
    }
}

TEST(OverlayText, LineFeedGoesBackToTheStartOneGlyphLower) {
    recgl::Reset();
    DrawOverlayText("1\n2", 0.1f, 0.2f, 0.03f, 0.04f);
    const auto quads = Quads(0);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].x0, 0.1f);
    // 0.2 plus one glyph height of 0.04.
    EXPECT_FLOAT_EQ(quads[1].y0, 0.24f);
}

TEST(OverlayText, EmptyTextStillSetsTheOverlaySpaceAndByte255IsTheLastCell) {
    recgl::Reset();
    DrawOverlayText("", 0.0f, 0.0f, 0.1f, 0.1f);
    EXPECT_EQ(recgl::Count("glBegin"), 0);
    const auto ortho = recgl::CallsTo("glOrtho");
    ASSERT_EQ(ortho.size(), 1u);
    // Bottom is 1 and top is 0, which puts the origin at the top left with y growing downwards.
    EXPECT_EQ(ortho[0].args, (std::vector<double>{0, 1, 1, 0, 1, -1}));
    EXPECT_EQ(recgl::NamesSince(0).back(), "glOrtho");
    const auto modes = recgl::CallsTo("glMatrixMode");
    ASSERT_EQ(modes.size(), 2u);
    // GL_PROJECTION is selected second, so the glOrtho that follows lands on the projection
    // matrix.
    EXPECT_EQ(modes[1].args[0], GL_PROJECTION);

    const std::size_t mark = recgl::Mark();
    // Where char is signed this byte reads as -1, so it shows that the code is taken as unsigned:
    // 255 = 15 * 16 + 15, column 15 and row 15, starting at 15/16 = 0.9375. The mark keeps the
    // calls of the empty text out of the count.
    DrawOverlayText("\xff", 0.0f, 0.0f, 0.1f, 0.1f);
    const auto quads = Quads(mark);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].s0, 0.9375f);
    EXPECT_FLOAT_EQ(quads[0].t0, 0.9375f);
    EXPECT_FLOAT_EQ(quads[0].s1, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].t1, 1.0f);
}

// The average is over eight slots, and a sample that is not finite counts as 0 while still taking
// a slot. The eighth 60 pushes the infinity out and gives 60; the NaN then replaces one 60, so the
// sum is 420 again and the text returns to 53.
TEST(FrameRateText, AveragesEightSamplesAndStaysAPlainIntegerWhenOneIsNotFinite) {
    FrameRateHistory history;
    history.Add(std::numeric_limits<float>::infinity());  // the first frame: dt 0
    EXPECT_EQ(history.Text(), "0");
    for (int i = 0; i < 7; ++i) history.Add(60.0f);
    EXPECT_EQ(history.Text(), "53");  // 7 x 60 / 8 = 52.5, rounded up
    history.Add(60.0f);
    EXPECT_EQ(history.Text(), "60");
    history.Add(std::nanf(""));
    EXPECT_EQ(history.Text(), "53");
    // Eight of these sum to 2.4e39, beyond the range of float, and their average is far beyond
    // int. The expected text is the largest 32-bit int.
    for (int i = 0; i < 8; ++i) history.Add(3.0e38f);
    EXPECT_EQ(history.Text(), "2147483647");  // no undefined conversion
}

}  // namespace
