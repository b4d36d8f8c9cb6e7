// The scene on the fake platform and the recording GL: what BuildScene registers and builds,
// and what RenderFrame and its passes send to GL.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gl/render_texture.h"
#include "image/image.h"
#include "gl/renderer.h"
#include "platform/fake/fake_platform.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

// Fixture whose tests begin with the scene already built and no frame drawn. The GL and platform
// logs may therefore hold the calls of the build, which is why a test that looks at one draw takes
// a mark first, and why the shader test can read its calls without drawing at all.
class SceneTest : public FrameTest {
protected:
    // The base fixture must be set up before MakeFrame. A failed ASSERT here counts as a fatal
    // failure in SetUp, so gtest skips the test body and the tests can use m_renderer without
    // checking it.
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        ASSERT_NE(frame->m_renderer, nullptr);
    }

    // The cast is unchecked, so the handle must be that of a render texture; one of the picture
    // textures would be read as the wrong type. A lookup that finds nothing gives a null DC.
    HDC PbufferDC(int handle) {
        auto* texture = static_cast<RenderTexture*>(frame->m_renderer->GetTexture(handle));
        return texture ? texture->pbufferDC : nullptr;
    }

    // The render textures a frame drew into, in order ("refraction", "reflection").
    std::vector<std::string> RenderTexturePasses(std::size_t fakeMark) {
        // A pass is recognised by the device context made current for it. Going back to the window
        // matches neither pbuffer and adds nothing, so the result lists just the texture passes.
        std::vector<std::string> passes;
        const auto refraction = reinterpret_cast<std::intptr_t>(PbufferDC(frame->m_refractionTexture));
        const auto reflection = reinterpret_cast<std::intptr_t>(PbufferDC(frame->m_reflectionTexture));
        const auto& calls = fake::Calls();
        // fakeMark is the length of the platform log before the frame, so earlier switches are
        // left out. An index is used because the log goes on growing from one frame to the next.
        for (std::size_t i = fakeMark; i < calls.size(); ++i) {
            if (calls[i].name != "wglMakeCurrent") continue;
            if (calls[i].args[0] == refraction) passes.push_back("refraction");
            if (calls[i].args[0] == reflection) passes.push_back("reflection");
        }
        return passes;
    }
};

TEST_F(SceneTest, RegistersSeventeenTexturesAndOneShaderInTableOrder) {
    // The order of this array is the rule under test: a handle is the position at which the
    // texture was registered, so moving one registration shifts the handles after it.
    const int handles[] = {frame->m_lightVolume,        frame->m_fontTexture,     frame->m_refractionTexture,
                           frame->m_reflectionTexture,  frame->m_coronaTexture,   frame->m_floorTexture,
                           frame->m_floorNormalMap,     frame->m_woodTexture,     frame->m_woodNormalMap,
                           frame->m_decorationTexture,  frame->m_decorationNormalMap, frame->m_stoneTexture,
                           frame->m_stoneNormalMap,     frame->m_pictureTexture,  frame->m_pictureNormalMap,
                           frame->m_waveTexture,        frame->m_whiteTexture};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(handles[i], i) << "texture " << i;
    // Shaders are numbered apart from textures: 0 is also the handle of the light volume.
    EXPECT_EQ(frame->m_waterShader, 0);

    // The normal maps are GL_RGB5 and renormalised.
    for (int handle : {6, 8, 10, 12, 14}) {
        // Handles 6, 8, 10, 12 and 14 are the normal maps of floor, wood, decoration, stone and
        // picture, each registered right after its base texture.
        const Texture* texture = frame->m_renderer->GetTexture(handle);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->internalFormat, static_cast<GLenum>(GL_RGB5)) << handle;
        EXPECT_TRUE(texture->flags & MIP_NORMAL_MAP) << handle;
    }
}

// The shader works in two passes. The first turns the wave sample into two displaced coordinates,
// the second samples the two render textures there, tints one and mixes them. The order of the two
// MADs matters: both read the undisplaced coordinate in r0, and the second overwrites it, so r1
// has to be computed first.
TEST_F(SceneTest, RecordsTheWaterShaderExactly) {
    // Every call between the shader's begin and end with all its arguments (destination masks,
    // replicate selectors and modifiers not named are 0).
    struct ShaderCall {
        const char* name;
        std::vector<double> args;
    };
    // Held as doubles because the log keeps every argument as a double, which lets whole argument
    // lists be compared with ==.
    const double c0 = GL_CON_0_ATI, c1 = GL_CON_1_ATI, r0 = GL_REG_0_ATI, r1 = GL_REG_1_ATI, r2 = GL_REG_2_ATI;
    const double str = GL_SWIZZLE_STR_ATI, bias = GL_BIAS_BIT_ATI;
    // The constants carry an f suffix for the exact comparison: 0.035f widened to double is not
    // the same number as 0.035. Bias subtracts 0.5 and complement takes 1 - x before it, so the
    // two coordinates move in opposite directions. A wave sample of 0.75 shifts r1 by 0.035 x 0.25
    // = 0.00875 and r0 by 0.035 x (0.25 - 0.5) = -0.00875.
    const std::vector<ShaderCall> expected = {
        {"glBeginFragmentShaderATI", {}},
        {"glPassTexCoordATI", {r0, GL_TEXTURE0_ARB, GL_SWIZZLE_STQ_DQ_ATI}},
        {"glSampleMapATI", {r2, GL_TEXTURE2_ARB, str}},
        {"glSetFragmentShaderConstantATI", {c0, 0.035f, 0.035f, 0, 0}},
        {"glSetFragmentShaderConstantATI", {c1, 0.2f, 0.5f, 1.0f, 0}},
        {"glColorFragmentOp3ATI", {GL_MAD_ATI, r1, 0, 0, c0, 0, 0, r2, 0, bias, r0, 0, 0}},
        {"glColorFragmentOp3ATI", {GL_MAD_ATI, r0, 0, 0, c0, 0, 0, r2, 0, GL_COMP_BIT_ATI | GL_BIAS_BIT_ATI, r0, 0, 0}},
        {"glSampleMapATI", {r0, r0, str}},
        {"glSampleMapATI", {r1, r1, str}},
        {"glSampleMapATI", {r2, GL_TEXTURE2_ARB, str}},
        {"glColorFragmentOp2ATI", {GL_MUL_ATI, r0, 0, GL_SATURATE_BIT_ATI, r0, 0, 0, c1, 0, 0}},
        // primary x tinted refraction + (1 - primary) x reflection
        {"glColorFragmentOp3ATI", {GL_LERP_ATI, r0, 0, 0, GL_PRIMARY_COLOR_ARB, 0, 0, r0, 0, 0, r1, 0, 0}},
        {"glEndFragmentShaderATI", {}},
    };
    std::vector<recgl::Call> recorded;
    // Copies the calls from the first begin up to and including the first end. An empty list means
    // that no begin has been seen yet, so calls before it are dropped.
    for (const auto& call : recgl::Calls()) {
        if (call.name == "glBeginFragmentShaderATI" && recorded.empty()) recorded.push_back(call);
        else if (!recorded.empty()) recorded.push_back(call);
        if (call.name == "glEndFragmentShaderATI" && !recorded.empty()) break;
    }
    // The sizes must agree before the loop, which indexes both lists by the same i.
    ASSERT_EQ(recorded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorded[i].name, expected[i].name) << "call " << i;
        EXPECT_EQ(recorded[i].args, expected[i].args) << "call " << i << " (" << expected[i].name << ")";
    }
}

TEST_F(SceneTest, BuildsTheTwentyFiveQuadsOfTheTable) {
    ASSERT_EQ(frame->m_quads.Count(), 25);
    EXPECT_EQ(frame->m_quads.Capacity(), 32);  // no reallocation

    enum Material { Wood, Floor, Picture, Decoration, Stone };
    // Indexed by Material, so the pairs have to stay in the order of the enum.
    const std::pair<int, int> materials[] = {
        {frame->m_woodTexture, frame->m_woodNormalMap},           {frame->m_floorTexture, frame->m_floorNormalMap},
        {frame->m_pictureTexture, frame->m_pictureNormalMap},     {frame->m_decorationTexture, frame->m_decorationNormalMap},
        {frame->m_stoneTexture, frame->m_stoneNormalMap}};
    // A is the corner where the texture starts, B lies along u from it and C along v. The normal
    // is written out rather than derived, which also checks the winding: in the first row the
    // tangent is (1, 0, 0), the bitangent (0, 0, 1), and their cross product (0, -1, 0) points
    // down from the ceiling into the room.
    struct Row {
        Material material;
        Vector3 a, b, c;
        float repeatU, repeatV;
        Vector3 normal;
    };
    // The order counts, as other tests rely on it: indices 0 to 16 are the group above the water,
    // 17 to 24 the group below. The walls of the two groups overlap from y = -8 to y = 8, on both
    // sides of the water at y = 0.
    const Row table[25] = {
        {Wood, {-512, 640, -512}, {512, 640, -512}, {-512, 640, 512}, 4, 4, {0, -1, 0}},
        {Floor, {-512, 640, 512}, {512, 640, 512}, {-512, -8, 512}, 8, 5, {0, 0, -1}},
        {Floor, {512, 640, 512}, {512, 640, -512}, {512, -8, 512}, 8, 5, {-1, 0, 0}},
        {Floor, {-512, 640, -512}, {-512, 640, 512}, {-512, 512, -512}, 8, 1, {1, 0, 0}},
        {Floor, {-512, 128, -512}, {-512, 128, 512}, {-512, -8, -512}, 8, 1, {1, 0, 0}},
        {Floor, {-512, 512, -512}, {-512, 512, -384}, {-512, 128, -512}, 1, 3, {1, 0, 0}},
        {Floor, {-512, 512, -128}, {-512, 512, 128}, {-512, 128, -128}, 2, 3, {1, 0, 0}},
        {Floor, {-512, 512, 384}, {-512, 512, 512}, {-512, 128, 384}, 1, 3, {1, 0, 0}},
        {Picture, {-512, 512, -384}, {-512, 512, -128}, {-512, 128, -384}, 1, 1, {1, 0, 0}},
        {Picture, {-512, 512, 128}, {-512, 512, 384}, {-512, 128, 128}, 1, 1, {1, 0, 0}},
        {Floor, {512, 640, -512}, {-512, 640, -512}, {512, 384, -512}, 8, 2, {0, 0, 1}},
        {Floor, {512, 384, -512}, {128, 384, -512}, {512, -8, -512}, 3, 4, {0, 0, 1}},
        {Floor, {-128, 384, -512}, {-512, 384, -512}, {-128, -8, -512}, 3, 4, {0, 0, 1}},
        {Picture, {128, 384, -512}, {-128, 384, -512}, {128, -8, -512}, 1, 1, {0, 0, 1}},
        {Decoration, {512, 64, 512}, {512, 64, 0}, {256, 64, 512}, 5, 3, {0, 1, 0}},
        {Decoration, {256, 64, 512}, {256, 64, 0}, {256, -8, 512}, 5, 1, {-1, 0, 0}},
        {Decoration, {256, 64, 0}, {512, 64, 0}, {256, -8, 0}, 3, 1, {0, 0, -1}},
        {Floor, {-512, 8, 512}, {512, 8, 512}, {-512, -128, 512}, 8, 1, {0, 0, -1}},
        {Floor, {512, 8, 512}, {512, 8, -512}, {512, -128, 512}, 8, 1, {-1, 0, 0}},
        {Floor, {512, 8, -512}, {-512, 8, -512}, {512, -128, -512}, 8, 1, {0, 0, 1}},
        {Floor, {-512, 8, -512}, {-512, 8, 512}, {-512, -128, -512}, 8, 1, {1, 0, 0}},
        {Decoration, {256, 8, 512}, {256, 8, 8}, {256, -128, 512}, 5, 2, {-1, 0, 0}},
        {Decoration, {256, 8, 8}, {512, 8, 8}, {256, -128, 8}, 3, 2, {0, 0, -1}},
        {Stone, {-512, -128, 512}, {256, -128, 512}, {-512, -128, -512}, 3, 4, {0, 1, 0}},
        {Stone, {256, -128, 0}, {512, -128, 0}, {256, -128, -512}, 1, 2, {0, 1, 0}},
    };
    // The quad number and the name of the part go into each message, since a bare coordinate would
    // not tell which of the 25 rows failed.
    auto expectVector = [](const Vector3& got, const Vector3& want, int quad, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-6) << "quad " << quad << " " << what;
        EXPECT_NEAR(got.y, want.y, 1e-6) << "quad " << quad << " " << what;
        EXPECT_NEAR(got.z, want.z, 1e-6) << "quad " << quad << " " << what;
    };
    for (int i = 0; i < 25; ++i) {
        const Row& row = table[i];
        const Quad& q = frame->m_quads[i];
        expectVector(q.corners[0], row.a, i, "corner A");
        expectVector(q.corners[1], row.b, i, "corner B");
        // The corners run around the edge as A, B, B + C - A, C. For the first row the third one
        // is (512, 640, 512). Storing C before it would make the outline cross itself.
        expectVector(q.corners[2], row.b + row.c - row.a, i, "corner B + C - A");
        expectVector(q.corners[3], row.c, i, "corner C");
        // Dividing by the edge's length gives a unit vector: the first row's edge (1024, 0, 0)
        // becomes (1, 0, 0).
        expectVector(q.tangent, (row.b - row.a) / Distance(row.b, row.a), i, "tangent");
        expectVector(q.bitangent, (row.c - row.a) / Distance(row.c, row.a), i, "bitangent");
        expectVector(q.normal, row.normal, i, "normal");
        EXPECT_EQ(q.repeatU, row.repeatU) << "quad " << i;
        EXPECT_EQ(q.repeatV, row.repeatV) << "quad " << i;
        EXPECT_EQ(q.baseTexture, materials[row.material].first) << "quad " << i;
        EXPECT_EQ(q.normalMap, materials[row.material].second) << "quad " << i;
    }
}

TEST_F(SceneTest, LightsFollowTheirPathsAndColours) {
    // At T = 0 both lights are at the centre and white after clamping; later the positions wander
    // and the colours pulse. Expected values from the formulas, in double precision.
    frame->m_cpuFrequency = 1000000000;
    const std::uint64_t origin = 1000000000;
    for (double seconds : {0.0, 0.7, 2.5, 6.8, 13.3}) {  // T = 3 per second
        // The frame count is static and the clock lives in the frame, so both are reset for each
        // sample. The next RenderFrame is then a first frame again and fixes the origin of the
        // animation time.
        CMainFrame::s_frameCount = 0;
        frame->m_clock = FrameClock{};
        fake::SetTimeStamp(origin);
        frame->RenderFrame();
        fake::SetTimeStamp(origin + static_cast<std::uint64_t>(seconds * 1e9));
        // The second frame carries the clock forward in one jump. For 0 seconds the first frame
        // alone already stands at T = 0.
        if (seconds > 0) frame->RenderFrame();
        // The expected values use the clock's own T rather than 3 x seconds, so rounding in the
        // clock does not add to the error allowed for the positions.
        const double t = frame->m_clock.AnimationTime();
        EXPECT_NEAR(t, 3 * seconds, 1e-3);

        // The pulse runs between -2 and 6, and the light keeps it unclamped: 6 at T = 0, about
        // -0.64 at T = 39.9. Clamping it when it is stored would fail here.
        const double l = (std::cos(0.1 * t) + 0.5) * 4;
        // Both products of sine and cosine stay within -1 and 1, so x and z stay within 256 of the
        // centre and y between 32 and 288, above the water. At T = 0 both lights are at (0, 160,
        // 0).
        const double position[2][3] = {
            {std::cos(0.243 * t) * std::sin(0.341 * t) * 256, std::sin(0.203 * t) * std::cos(0.191 * t) * 128 + 160,
             std::sin(0.172 * t) * std::cos(0.311 * t) * 256},
            {std::sin(0.192 * t) * std::cos(0.341 * t) * 256, std::cos(0.491 * t) * std::sin(0.243 * t) * 128 + 160,
             std::sin(0.192 * t) * std::cos(0.265 * t) * 256}};
        const double colour[2][4] = {{1, l, l, 1}, {l, 1, l, 1}};
        for (int i = 0; i < 2; ++i) {
            const Light& light = frame->m_lights[i];
            EXPECT_NEAR(light.position.x, position[i][0], 0.01) << "light " << i << " at T " << t;
            EXPECT_NEAR(light.position.y, position[i][1], 0.01) << "light " << i << " at T " << t;
            EXPECT_NEAR(light.position.z, position[i][2], 0.01) << "light " << i << " at T " << t;
            EXPECT_EQ(light.radius, 700.0f);
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(light.colour[c], colour[i][c], 1e-4) << "light " << i << " at T " << t;
        }
    }
}

TEST_F(SceneTest, RenderTexturesTakeTurnsAfterTheFirstFrame) {
    // The first frame has to fill both textures, because the water samples both. After that one is
    // redrawn per frame, so neither is ever more than one frame old.
    const std::vector<std::vector<std::string>> expected = {
        {"refraction", "reflection"}, {"reflection"}, {"refraction"}, {"reflection"}, {"refraction"}};
    for (std::size_t f = 0; f < expected.size(); ++f) {
        // Taken anew before each frame; a mark from before the loop would make every frame repeat
        // the passes of the earlier ones.
        const std::size_t mark = fake::Calls().size();
        frame->RenderFrame();
        EXPECT_EQ(RenderTexturePasses(mark), expected[f]) << "frame " << f + 1;
    }
}

// Which groups one pass drew: the ceiling's corners (y = 640) mark the upper group, the pool
// floor's (y = -128) the lower one.
struct PassGroups {
    // Only whether a set is empty matters. Every matching vertex inserts the same string, so a set
    // holds at most one entry.
    std::set<std::string> above, below;
};

TEST_F(SceneTest, CameraExactlyOnTheWaterDrawsTheLowerGroupInEveryPass) {
    // Height 0 is the boundary between the two sides, where a comparison with the wrong strictness
    // would pick the other group.
    frame->m_cameraPos = Vector3{0, 0, 0};
    frame->m_cameraPitch = 0;
    frame->RenderFrame();  // frame 1: both render textures

    const auto refraction = reinterpret_cast<std::intptr_t>(PbufferDC(frame->m_refractionTexture));
    const auto reflection = reinterpret_cast<std::intptr_t>(PbufferDC(frame->m_reflectionTexture));
    // Walk the GL log, switching pass at each make-current seen in the fake log: both logs are in
    // one order, so replay the passes from the fake log's sequence of targets.
    std::vector<std::string> sequence = {"main"};
    // The list starts with "main", so switches to other contexts before the first render texture
    // add nothing. It stops growing at five entries, enough for one frame with both textures.
    for (const auto& call : fake::Calls()) {
        if (call.name != "wglMakeCurrent" || sequence.size() >= 5) continue;
        if (call.args[0] == refraction) sequence.push_back("refraction");
        else if (call.args[0] == reflection) sequence.push_back("reflection");
        else if (sequence.size() > 1) sequence.push_back("main");
    }
    ASSERT_EQ(sequence, (std::vector<std::string>{"main", "refraction", "main", "reflection", "main"}));

    // In the recording GL, each pass's DrawSurfaces starts after a glClear; the corners tell the
    // group. Count the glVertex3fv calls at y = 640 (above) and y = -128 (below) between clears.
    std::vector<PassGroups> passes;
    // A clear opens a new pass and vertices before the first clear are ignored. The recorded
    // arguments are the vector's components, so args[1] is y.
    for (const auto& call : recgl::Calls()) {
        if (call.name == "glClear") passes.emplace_back();
        if (call.name != "glVertex3fv" || passes.empty()) continue;
        if (call.args[1] == 640) passes.back().above.insert("y");
        if (call.args[1] == -128) passes.back().below.insert("y");
    }
    const std::size_t n = passes.size();
    // Guards the subtractions below: n is unsigned, and n - 3 would wrap round for a smaller n.
    ASSERT_GE(n, 3u);
    // The last three clears: refraction, reflection, main pass.
    EXPECT_TRUE(passes[n - 3].above.empty() && !passes[n - 3].below.empty()) << "refraction";
    EXPECT_TRUE(passes[n - 2].above.empty() && !passes[n - 2].below.empty()) << "reflection";
    EXPECT_TRUE(passes[n - 1].above.empty() && !passes[n - 1].below.empty()) << "main pass";

    // Sprites: drawn in the reflection and after the water, not in the refraction. The corona
    // texture is bound for them only: none in the refraction's part of the log, one after the
    // reflection's clear (its own sprites), one after the main pass's (the window's).
    const GLuint corona = frame->m_renderer->GetTexture(frame->m_coronaTexture)->name;
    std::vector<int> coronaBinds;
    for (const auto& call : recgl::Calls()) {
        if (call.name == "glClear") coronaBinds.push_back(0);
        // The check for an empty list skips binds before the first clear, such as one made while
        // the texture was loaded. A count of 1 also shows that a pass binds the corona once for
        // all its sprites.
        if (call.name == "glBindTexture" && call.args[1] == corona && !coronaBinds.empty()) ++coronaBinds.back();
    }
    ASSERT_GE(coronaBinds.size(), 3u);
    const std::size_t m = coronaBinds.size();
    EXPECT_EQ(coronaBinds[m - 3], 0) << "refraction";
    EXPECT_EQ(coronaBinds[m - 2], 1) << "reflection";
    EXPECT_EQ(coronaBinds[m - 1], 1) << "window";
}

TEST_F(SceneTest, LightOneIsScreenBlendedWithOneBlendCallAndLightZeroIsNot) {
    const std::size_t mark = recgl::Mark();
    // The second argument picks the group: true draws the 17 quads above the water, false the 8
    // below. Two light passes and a base pass over 17 quads make the 51 glBegin calls expected
    // below.
    frame->DrawSurfaces(false, true);
    const auto calls = recgl::CallsSince(mark);
    // Light 0 draws 17 quads, light 1 17 more, then the 17 base quads.
    int quadsSeen = 0;
    std::vector<std::vector<double>> blendFuncs;
    int enables = 0;
    for (const auto& call : calls) {
        // Counted at glBegin, so a state change between the 17th and the 18th quad sees a count of
        // 17.
        if (call.name == "glBegin") ++quadsSeen;
        if (call.name == "glBlendFunc") {
            blendFuncs.push_back(call.args);
            EXPECT_GE(quadsSeen, 17) << "a blend call during light 0";
        }
        if (call.name == "glEnable" && call.args[0] == GL_BLEND) {
            ++enables;
            EXPECT_EQ(quadsSeen, 17) << "blending goes on with light 1's first quad";
        }
    }
    EXPECT_EQ(quadsSeen, 51);
    ASSERT_EQ(blendFuncs.size(), 2u);
    // Screen blending, source x (1 - destination) + destination: two lights of 0.5 give 0.75 where
    // plain adding would reach 1.
    EXPECT_EQ(blendFuncs[0], (std::vector<double>{GL_ONE_MINUS_DST_COLOR, GL_ONE}));
    // The base pass multiplies the light gathered so far by the texture and adds the texture
    // scaled by its alpha. With light 0.5, texture 0.8 and alpha 0.25 the result is 0.8 x 0.25 +
    // 0.5 x 0.8 = 0.6. The lights must be in the buffer before it.
    EXPECT_EQ(blendFuncs[1], (std::vector<double>{GL_SRC_ALPHA, GL_SRC_COLOR}));
    // One enable serves both light 1 and the base quads; only the blend function changes between
    // them.
    EXPECT_EQ(enables, 1);
}

TEST_F(SceneTest, LightVectorOfACornerAtTheRadiusReachesTheVolumeBoundary) {
    // Light 0 at 700 units straight above quad 23's first corner (the pool floor).
    frame->m_lights[0].position = frame->m_quads[23].corners[0] + Vector3{0, 700, 0};
    frame->m_lights[0].radius = 700;
    const std::size_t mark = recgl::Mark();
    frame->DrawSurfaces(false, false);
    // Light 0 is drawn first, so its coordinates come at the front of the list, one call per
    // vertex and four per quad.
    const auto coords = recgl::CallsTo("glMultiTexCoord3fARB", mark);
    ASSERT_FALSE(coords.empty());
    // Quad 23 is the seventh of the lower group: its first corner is the 25th vertex.
    const auto& c = coords[6 * 4];
    // args[0] is the texture unit. The volume's centre is at 0.5, and a distance equal to the
    // radius maps to 0.5 from it: 0.5 + 700 / (2 x 700) = 1.
    const double dx = c.args[1] - 0.5, dy = c.args[2] - 0.5, dz = c.args[3] - 0.5;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 0.5, 1e-5);
    EXPECT_NEAR(c.args[3], 1.0, 1e-5);  // along the floor's normal
}

TEST_F(SceneTest, WaterGridAndFresnelWeights) {
    frame->m_cameraPos = Vector3{0, 100, 0};
    std::size_t mark = recgl::Mark();
    frame->DrawWater();
    // 32 strips of 2 x 33 vertices cover 1024 units, so the grid step is 32 units in both
    // directions.
    EXPECT_EQ(recgl::CallsTo("glBegin", mark).size(), 32u);
    const auto vertices = recgl::CallsTo("glVertex3f", mark);
    const auto colours = recgl::CallsTo("glColor4f", mark);
    const auto wave = recgl::CallsTo("glMultiTexCoord2fARB", mark);
    ASSERT_EQ(vertices.size(), 32u * 66u);
    ASSERT_EQ(wave.size(), vertices.size());
    EXPECT_EQ(vertices.front().args, (std::vector<double>{-512, 0, -512}));
    EXPECT_EQ(vertices.back().args, (std::vector<double>{512, 0, 512}));
    EXPECT_EQ(wave.front().args, (std::vector<double>{GL_TEXTURE2_ARB, 0, 0}));
    EXPECT_EQ(wave.back().args, (std::vector<double>{GL_TEXTURE2_ARB, 1, 1}));

    // The index of a vertex is used for its colour too, so this relies on DrawWater sending one
    // glColor4f per vertex. The exact comparison works because grid positions are multiples of 32.
    // A point off the grid gives -1, which no weight can equal.
    auto weightAt = [&](double x, double z) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (vertices[i].args[0] == x && vertices[i].args[2] == z) return colours[i].args[0];
        }
        return -1.0;
    };
    EXPECT_NEAR(weightAt(0, 0), 1.0, 0.002);
    // The weight is the camera's height over its distance to the vertex, the cosine of the angle
    // from the vertical: 100 / 138.6 = 0.721 here and 100 / 168.6 = 0.593 in the next line.
    EXPECT_NEAR(weightAt(96, 0), 100.0 / std::sqrt(96.0 * 96 + 100 * 100), 0.002);
    EXPECT_NEAR(weightAt(-96, 96), 100.0 / std::sqrt(2 * 96.0 * 96 + 100 * 100), 0.002);
    // Off the grid too: straight below the camera 1, at 45 degrees 0.707.
    EXPECT_NEAR(FresnelWeight(Vector3{0, 100, 0}, 0, 0), 1.0, 0.002);
    EXPECT_NEAR(FresnelWeight(Vector3{0, 100, 0}, 100, 0), 0.7071, 0.002);

    // With the camera exactly on the water the weight is 0 (only the reflection), just below it 1.
    EXPECT_EQ(FresnelWeight(Vector3{0, 0, 0}, 0, 0), 0.0f);
    EXPECT_EQ(FresnelWeight(Vector3{30, 0, -20}, 100, 50), 0.0f);
    EXPECT_EQ(FresnelWeight(Vector3{30, -0.001f, -20}, 100, 50), 1.0f);

    // From under the water every vertex weighs 1.
    frame->m_cameraPos = Vector3{0, -10, 0};
    // A new mark keeps the colours of the first DrawWater out of the loop, where they would not be
    // 1.
    mark = recgl::Mark();
    frame->DrawWater();
    for (const auto& colour : recgl::CallsTo("glColor4f", mark)) ASSERT_EQ(colour.args[0], 1.0);
}

TEST_F(SceneTest, AHiddenCounterLeavesTheFrameRateHistoryAlone) {
    frame->m_cpuFrequency = 1000000000;
    fake::SetTimeStamp(1000000000);
    frame->RenderFrame();
    fake::SetTimeStamp(1020000000);
    frame->RenderFrame();  // a history with a finite sample in it
    // A copy by value, because the history is static and goes on changing with later frames.
    const FrameRateHistory before = CMainFrame::s_fpsHistory;
    // 20,000,000 ticks at 1e9 per second are 20 ms, so the sample is 50 frames a second, and the
    // newest one stands in the last slot.
    ASSERT_EQ(before.samples[7], 50.0f);

    frame->m_showFps = false;
    frame->m_showRenderTextures = true;  // no previews either without the counter
    const std::size_t mark = recgl::Mark();
    // Steps of 10 and 15 ms would add samples of 100 and about 67, so a frame that still recorded
    // its rate would show against the saved 50.
    for (std::uint64_t stamp : {1030000000u, 1045000000u}) {
        fake::SetTimeStamp(stamp);
        frame->RenderFrame();
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CMainFrame::s_fpsHistory.samples[i], before.samples[i]) << i;
    // The absence of an orthographic projection stands for the absence of the counter and the
    // previews.
    EXPECT_TRUE(recgl::CallsTo("glOrtho", mark).empty());
}

TEST_F(SceneTest, HeldKeysMoveTheCameraAtFiveHundredUnitsASecond) {
    fake::SetTimeStamp(1000000000);
    frame->m_cpuFrequency = 1000000000;
    frame->RenderFrame();  // first frame: dt 0
    const Vector3 start = frame->m_cameraPos;

    // m_keys holds the state of each key until it is changed, so a key set here stays down for the
    // later frames of the test.
    frame->m_keys[VK_LEFT] = frame->m_keys[VK_RIGHT] = true;  // cancel out
    fake::SetTimeStamp(1010000000);
    frame->RenderFrame();
    EXPECT_EQ(frame->m_cameraPos.x, start.x);
    EXPECT_EQ(frame->m_cameraPos.z, start.z);

    frame->m_keys[VK_RIGHT] = false;
    // VK_LEFT is still held. The direction is normalised before it is scaled by 500 x 0.01 = 5;
    // two separate steps of 5 would cover 7.07.
    frame->m_keys[VK_UP] = true;  // left and forward: diagonal, still 5 units in 10 ms
    fake::SetTimeStamp(1020000000);
    frame->RenderFrame();
    EXPECT_NEAR(Distance(frame->m_cameraPos, start), 5.0, 1e-3);

    // The movement keys are still down, so the position moves on after the reset; the test
    // compares only the angles, which those keys leave alone.
    frame->m_keys[VK_RETURN] = true;  // back to the start view (and then this frame's step)
    frame->m_cameraYaw = 10;
    fake::SetTimeStamp(1030000000);
    frame->RenderFrame();
    EXPECT_EQ(frame->m_cameraYaw, -48.0f);
    EXPECT_EQ(frame->m_cameraPitch, 30.0f);
}

}  // namespace
