// What each pass of a frame sets in GL, on the recording GL, as tables written from the passes'
// description: the transforms, culling, depth and coordinate generation of the whole frame in
// order; the tint of the colour pass; the units, modes and blending each kind of draw leaves;
// the sprites' size and facing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "gl/renderer.h"
#include "scene/passes.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

// A projection and a modelview for glGetFloatv to answer, so that the passes' use of them shows.
// The modelview's basis: right (0.6, 0, 0.8), up (0, 1, 0), back (-0.8, 0, 0.6).
const std::vector<GLfloat> kProjection = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, -1, 0, 0, -0.5f, 0};
const std::vector<GLfloat> kModelview = {0.6f, 0, -0.8f, 0, 0, 1, 0, 0, 0.8f, 0, 0.6f, 0, 7, 8, 9, 1};

class PassStateTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        ASSERT_NE(frame->m_renderer, nullptr);
        recgl::SetFloat(GL_PROJECTION_MATRIX, kProjection);
        recgl::SetFloat(GL_MODELVIEW_MATRIX, kModelview);
    }

    GLuint Name(int handle) { return frame->m_renderer->GetTexture(handle)->name; }
};

std::string Text(const recgl::Call& call) {
    std::string text = call.name;
    char number[32];
    for (double a : call.args) {
        std::snprintf(number, sizeof number, " %g", a);
        text += number;
    }
    return text;
}

// The frame's calls that set transforms, culling, depth, coordinate generation and the sprites'
// colour, as text.
std::vector<std::string> StateTranscript(std::size_t mark) {
    static const std::set<std::string> kNames = {
        "glMatrixMode", "glLoadIdentity", "gluPerspective", "glRotatef",  "glScalef",    "glTranslatef",
        "glLoadMatrixf", "glMultMatrixf", "glPushMatrix",   "glPopMatrix", "glCullFace", "glClear",
        "glDepthFunc",  "glDepthMask",    "glTexGenf",      "glTexGenfv", "glColor3fv",  "glOrtho"};
    static const std::set<double> kCaps = {GL_CULL_FACE, GL_DEPTH_TEST, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T,
                                           GL_TEXTURE_GEN_R};
    std::vector<std::string> transcript;
    for (const auto& call : recgl::CallsSince(mark)) {
        const bool cap = (call.name == "glEnable" || call.name == "glDisable") && kCaps.count(call.args[0]);
        if (cap || kNames.count(call.name)) transcript.push_back(Text(call));
    }
    return transcript;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string Numbers(const char* name, const std::vector<GLfloat>& values) {
    recgl::Call call{name, std::vector<double>(values.begin(), values.end()), {}};
    return Text(call);
}

TEST_F(PassStateTest, FrameOneSetsEveryPassInOrder) {
    frame->m_cameraRoll = 5;  // all three angles differ, so the rotation order shows
    const std::size_t mark = recgl::Mark();
    frame->RenderFrame();

    const std::string P = Numbers("glLoadMatrixf", kProjection);
    const std::string texP = Numbers("glMultMatrixf", kProjection);
    const std::vector<std::string> view = {
        "glMatrixMode 5888", "glLoadIdentity", "glRotatef 5 0 0 1", "glRotatef 30 1 0 0",
        "glRotatef -48 0 1 0", "glScalef 1 1 -1", "glTranslatef -384 -257 383"};
    const std::vector<std::string> sprites = {"glDepthMask 0", "glColor3fv 1 6 6", "glColor3fv 6 1 6",
                                              "glDepthMask 1"};
    const std::vector<std::string> expected = Join({
        // The window's view: perspective 75 degrees, 1024 / 768, near 0.01, far 2000.
        {"glMatrixMode 5889", "glLoadIdentity", "gluPerspective 75 1.33333 0.01 2000"}, view,
        // Refraction first: the saved projection, the view, front faces culled.
        {"glMatrixMode 5889", P}, view,
        {"glClear 16640", "glEnable 2929", "glDepthFunc 515", "glCullFace 1028", "glEnable 2884", "glDisable 2884"},
        // Reflection: mirrored in y = 0, back faces culled, then the sprites.
        {"glMatrixMode 5889", P}, view,
        {"glScalef 1 -1 1", "glClear 16640", "glEnable 2929", "glDepthFunc 515", "glCullFace 1029", "glEnable 2884",
         "glDisable 2884"},
        sprites,
        // Main pass, under the window's view set above.
        {"glCullFace 1028", "glEnable 2884", "glClear 16640", "glEnable 2929", "glDepthFunc 515", "glDisable 2884"},
        // Water: eye-linear planes given under the identity, the screen-position texture matrix.
        {"glTexGenf 8192 9472 9216", "glTexGenf 8193 9472 9216", "glTexGenf 8194 9472 9216", "glMatrixMode 5888",
         "glPushMatrix", "glLoadIdentity", "glTexGenfv 8192 9474 1 0 0 0", "glTexGenfv 8193 9474 0 1 0 0",
         "glTexGenfv 8194 9474 0 0 1 0", "glPopMatrix", "glEnable 3168", "glEnable 3169", "glEnable 3170",
         "glMatrixMode 5890", "glLoadIdentity", "glScalef 0.5 0.5 0", "glTranslatef 1 1 0", texP, "glDisable 3168",
         "glDisable 3169", "glDisable 3170", "glMatrixMode 5890", "glLoadIdentity"},
        // The sprites in the window, then the counter's overlay space.
        sprites,
        {"glMatrixMode 5888", "glLoadIdentity", "glMatrixMode 5889", "glLoadIdentity", "glOrtho 0 1 1 0 1 -1"},
    });
    EXPECT_EQ(StateTranscript(mark), expected);
}

// The colour pass's vertex colour in each of the frame's three surface passes (split at the
// clears): refraction, reflection, main.
std::vector<std::set<std::string>> BaseColours(std::size_t mark) {
    std::vector<std::set<std::string>> passes;
    for (const auto& call : recgl::CallsSince(mark)) {
        if (call.name == "glClear") passes.emplace_back();
        if (call.name == "glColor4f" && !passes.empty() && call.args[1] == 1.0 && call.args[3] == double(0.2f)) {
            passes.back().insert(Text(call));
        }
    }
    return passes;
}

TEST_F(PassStateTest, OnlyTheWindowsViewFromUnderTheWaterLosesItsRed) {
    struct Case {
        float cameraY;
        const char* main;
        const char* refraction;
        const char* reflection;
    };
    const Case cases[] = {
        {257, "glColor4f 1 1 1 0.2", "glColor4f 1 1 1 0.2", "glColor4f 1 1 1 0.2"},
        {-70, "glColor4f 0 1 1 0.2", "glColor4f 1 1 1 0.2", "glColor4f 1 1 1 0.2"},
    };
    for (const Case& c : cases) {
        CMainFrame::s_frameCount = 0;  // a first frame: both render textures
        frame->m_cameraPos.y = c.cameraY;
        const std::size_t mark = recgl::Mark();
        frame->RenderFrame();
        const auto got = BaseColours(mark);
        ASSERT_GE(got.size(), 3u);
        const std::size_t n = got.size();
        EXPECT_EQ(got[n - 3], std::set<std::string>{c.refraction}) << "refraction, camera y " << c.cameraY;
        EXPECT_EQ(got[n - 2], std::set<std::string>{c.reflection}) << "reflection, camera y " << c.cameraY;
        EXPECT_EQ(got[n - 1], std::set<std::string>{c.main}) << "main, camera y " << c.cameraY;
    }
}

// The units and blending a draw left in GL: what its last draw ran with.
struct UnitState {
    GLenum target;  // the enabled target, 0 for none
    GLuint name;
    GLint mode;      // GL_TEXTURE_ENV_MODE
    GLint combine;   // GL_COMBINE_RGB_ARB when combining, else 0
    GLint source0, source1;
};

UnitState Unit(int unit) {
    UnitState state{0, 0, recgl::EnvMode(unit), 0, 0, 0};
    for (GLenum target : {GL_TEXTURE_2D, GL_TEXTURE_3D}) {
        if (recgl::UnitEnabled(unit, target)) {
            state.target = target;
            state.name = recgl::Bound(unit, target);
        }
    }
    if (state.mode == GL_COMBINE_ARB) {
        state.combine = recgl::TexEnv(unit, GL_COMBINE_RGB_ARB);
        state.source0 = recgl::TexEnv(unit, GL_SOURCE0_RGB_ARB);
        state.source1 = recgl::TexEnv(unit, GL_SOURCE1_RGB_ARB);
    }
    return state;
}

void ExpectUnit(int unit, const UnitState& want, const char* draw) {
    const UnitState got = Unit(unit);
    EXPECT_EQ(got.target, want.target) << draw << ", unit " << unit;
    if (want.target == 0) return;
    EXPECT_EQ(got.name, want.name) << draw << ", unit " << unit;
    EXPECT_EQ(got.mode, want.mode) << draw << ", unit " << unit;
    EXPECT_EQ(got.combine, want.combine) << draw << ", unit " << unit;
    EXPECT_EQ(got.source0, want.source0) << draw << ", unit " << unit;
    EXPECT_EQ(got.source1, want.source1) << draw << ", unit " << unit;
}

TEST_F(PassStateTest, EachDrawRunsWithItsUnitsModesAndBlend) {
    const Quad& floor = frame->m_quads[17];
    const UnitState none{0, 0, 0, 0, 0, 0};
    const UnitState normalTimesColour{GL_TEXTURE_2D, Name(floor.normalMap), GL_COMBINE_ARB, GL_MODULATE,
                                      GL_PREVIOUS_ARB, GL_PRIMARY_COLOR_ARB};
    UnitState whiteTimesColour = normalTimesColour;
    whiteTimesColour.name = Name(frame->m_whiteTexture);
    struct Row {
        const char* draw;
        std::function<void()> run;
        UnitState unit0, unit1, unit2;
        GLuint shader;
        bool blend;
        GLenum src, dst;
    };
    const Row rows[] = {
        {"lighting",
         [&] {
             scene::DrawLightingPasses(*frame->m_renderer, frame->m_quads, 17, 18, frame->m_lights,
                                       frame->m_lightVolume);
         },
         {GL_TEXTURE_3D, Name(frame->m_lightVolume), GL_COMBINE_ARB, GL_DOT3_RGBA_ARB, GL_TEXTURE0_ARB, GL_TEXTURE1_ARB},
         normalTimesColour, none, 0, true, GL_ONE_MINUS_DST_COLOR, GL_ONE},
        // The colour pass keeps unit 1 enabled as the lighting passes had it (the same depth in
        // every pass), with the 1 x 1 white texture in place of the normal map.
        {"colour",
         [&] { scene::DrawBasePass(*frame->m_renderer, frame->m_quads, 17, 18, true, frame->m_whiteTexture); },
         {GL_TEXTURE_2D, Name(floor.baseTexture), GL_MODULATE, 0, 0, 0}, whiteTimesColour, none, 0, true,
         GL_SRC_ALPHA, GL_SRC_COLOR},
        {"water", [&] { frame->DrawWater(); },
         {GL_TEXTURE_2D, Name(frame->m_refractionTexture), GL_MODULATE, 0, 0, 0},
         {GL_TEXTURE_2D, Name(frame->m_reflectionTexture), GL_MODULATE, 0, 0, 0},
         {GL_TEXTURE_2D, Name(frame->m_waveTexture), GL_MODULATE, 0, 0, 0}, 1, false, GL_ONE, GL_ZERO},
        {"sprites", [&] { frame->DrawCoronas(Vector3{1, 0, 0}, Vector3{0, 1, 0}); },
         {GL_TEXTURE_2D, Name(frame->m_coronaTexture), GL_MODULATE, 0, 0, 0}, none, none, 0, true,
         GL_ONE_MINUS_DST_COLOR, GL_ONE},
        {"counter", [&] { frame->RenderFrame(); },
         {GL_TEXTURE_2D, Name(frame->m_fontTexture), GL_MODULATE, 0, 0, 0}, none, none, 0, true, GL_SRC_ALPHA,
         GL_ONE_MINUS_SRC_ALPHA},
    };
    for (const Row& row : rows) {
        row.run();
        ExpectUnit(0, row.unit0, row.draw);
        ExpectUnit(1, row.unit1, row.draw);
        ExpectUnit(2, row.unit2, row.draw);
        EXPECT_EQ(recgl::Enabled(GL_FRAGMENT_SHADER_ATI), row.shader != 0) << row.draw;
        if (row.shader) {
            EXPECT_NE(recgl::BoundFragmentShader(), 0u) << row.draw;
        }
        EXPECT_EQ(recgl::Enabled(GL_BLEND), row.blend) << row.draw;
        if (row.blend) {
            EXPECT_EQ(recgl::Blend().srcRGB, row.src) << row.draw;
            EXPECT_EQ(recgl::Blend().dstRGB, row.dst) << row.draw;
        }
    }
}

TEST_F(PassStateTest, SpritesAreFortyTwoUnitsEachWayAlongTheCamerasRightAndUp) {
    frame->m_lights[0].position = Vector3{10, 100, 20};
    frame->m_lights[1].position = Vector3{-50, 200, 0};
    frame->m_lights[0].radius = frame->m_lights[1].radius = 700;
    const Vector3 right{0.6f, 0, 0.8f}, up{0, 1, 0};
    const std::size_t mark = recgl::Mark();
    frame->DrawCoronas(right, up);
    const auto vertices = recgl::CallsTo("glVertex3fv", mark);
    const auto coords = recgl::CallsTo("glTexCoord2f", mark);
    ASSERT_EQ(vertices.size(), 8u);
    ASSERT_EQ(coords.size(), 8u);
    // Corner k: texture (u, v) at P + (2u - 1) 42 R + (2v - 1) 42 U.
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int light = 0; light < 2; ++light) {
        const Vector3 p = frame->m_lights[light].position;
        for (int k = 0; k < 4; ++k) {
            const float a = (2 * uv[k][0] - 1) * 42, b = (2 * uv[k][1] - 1) * 42;
            const Vector3 want = p + right * a + up * b;
            const auto& v = vertices[light * 4 + k].args;
            EXPECT_NEAR(v[0], want.x, 1e-3) << light << "/" << k;
            EXPECT_NEAR(v[1], want.y, 1e-3) << light << "/" << k;
            EXPECT_NEAR(v[2], want.z, 1e-3) << light << "/" << k;
            EXPECT_EQ(coords[light * 4 + k].args, (std::vector<double>{uv[k][0], uv[k][1]}));
        }
    }
}

}  // namespace
