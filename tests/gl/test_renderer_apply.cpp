// Renderer::Apply against the recording GL: exactly which calls a draw makes after another, the
// texture-environment modes, blending, shaders, unit selection and the cache invalidation around
// texture creation and deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "gl/extensions.h"
#include "tests/gl/renderer_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

// Each test drives one Renderer through requests followed by Apply, then compares the calls logged
// since a recgl::Mark with literal expected lines. Requests (textures, modes, blending, shaders)
// last for one Apply, which puts them back to their defaults, so a test must ask again for
// whatever it wants kept, and an Apply without requests turns things off. The fields named
// current... hold what the Renderer believes GL has, and several tests read them beside the log. A
// mark has to be taken after the set-up, or the calls of texture and shader creation would land in
// the comparison.
constexpr double k2D = GL_TEXTURE_2D;
constexpr double k3D = GL_TEXTURE_3D_EXT;
constexpr double kUnit0 = GL_TEXTURE0_ARB;
constexpr double kUnit1 = GL_TEXTURE1_ARB;

using ApplyTest = RendererTest;

TEST_F(ApplyTest, ConstructionTakesTheUnitsAndGLsDefaults) {
    EXPECT_EQ(renderer->numTextureUnits, 8);  // the recording GL's GL_MAX_TEXTURE_UNITS_ARB
    // In both arrays -1 stands for no texture; each per-unit array has one entry per unit, so its
    // size follows numTextureUnits.
    EXPECT_EQ(renderer->texture, std::vector<int>(8, -1));
    EXPECT_EQ(renderer->texEnv, std::vector<int>(8, TexEnvModulate));
    EXPECT_EQ(renderer->currentTexture, std::vector<int>(8, -1));
    EXPECT_EQ(renderer->currentTexEnv, std::vector<int>(8, TexEnvModulate));
    EXPECT_EQ(renderer->textures.Capacity(), 32);
    EXPECT_EQ(renderer->textures.Count(), 0);
    EXPECT_EQ(renderer->currentBlendEquation, static_cast<GLenum>(GL_FUNC_ADD_EXT));
    EXPECT_FALSE(renderer->blendEnabled);

    // A first Apply with no requests finds GL at its defaults already.
    const std::size_t mark = recgl::Mark();
    renderer->Apply();
    EXPECT_TRUE(recgl::CallsSince(mark).empty());
}

// {requests of draw 1, requests of draw 2} -> the state calls of draw 2.
TEST_F(ApplyTest, SecondDrawSendsOnlyWhatDiffers) {
    // The two request functions take Renderer handles while `expected` takes GL names, because
    // requests are made by handle but the log shows the names passed to GL. NameOf translates
    // between them in the loop below.
    struct Case {
        const char* what;
        std::function<void(Renderer&, int a, int b, int volume)> first;
        std::function<void(Renderer&, int a, int b, int volume)> second;
        std::function<Lines(GLuint a, GLuint b, GLuint volume)> expected;
    };
    const Case cases[] = {
        {"the same requests again: no call but nothing",
         [](Renderer& r, int a, int b, int) {
             r.SetTextures(a, b);
             r.SetTexEnv(TexEnvDot3TexNext, TexEnvModulatePrimary);
             r.SetBlend(GL_ONE_MINUS_DST_COLOR, GL_ONE);
             r.SetBlendEquation(GL_FUNC_REVERSE_SUBTRACT_EXT);
         },
         [](Renderer& r, int a, int b, int) {
             r.SetTextures(a, b);
             r.SetTexEnv(TexEnvDot3TexNext, TexEnvModulatePrimary);
             r.SetBlend(GL_ONE_MINUS_DST_COLOR, GL_ONE);
             r.SetBlendEquation(GL_FUNC_REVERSE_SUBTRACT_EXT);
         },
         // Only the unit selections of step 1.2 remain: unit 1 was active, unit 0 comes first.
         [](GLuint, GLuint, GLuint) {
             return Lines{Call("glActiveTextureARB", {kUnit0}), Call("glActiveTextureARB", {kUnit1})};
         }},
        {"nothing after two units and blending: both units off in unit order, then blending",
         [](Renderer& r, int a, int b, int) {
             r.SetTextures(a, b);
             r.SetBlend(GL_DST_COLOR, GL_ONE);
         },
         [](Renderer&, int, int, int) {},
         [](GLuint, GLuint, GLuint) {
             // Draw 1 ends with unit 1 active, so unit 0 has to be selected before its disable;
             // without that selection the disable would hit unit 1 twice.
             return Lines{Call("glActiveTextureARB", {kUnit0}), Call("glDisable", {k2D}),
                          Call("glActiveTextureARB", {kUnit1}), Call("glDisable", {k2D}),
                          Call("glDisable", {GL_BLEND})};
         }},
        {"the same texture with a new mode: only the mode",
         [](Renderer& r, int a, int, int) { r.SetTextures(a); },
         [](Renderer& r, int a, int, int) {
             r.SetTextures(a);
             r.SetTexEnv(TexEnvReplace);
         },
         [](GLuint, GLuint, GLuint) {
             // No unit selection is expected here: only unit 0 has been used, and it is still the
             // active one. The bind and the enable are skipped because the texture is unchanged.
             return Lines{Call("glTexEnvi", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE})};
         }},
        {"another 2D texture on the unit: one bind, no enable",
         [](Renderer& r, int a, int, int) { r.SetTextures(a); },
         [](Renderer& r, int, int b, int) { r.SetTextures(b); },
         [](GLuint, GLuint b, GLuint) { return Lines{Call("glBindTexture", {k2D, double(b)})}; }},
        {"2D to 3D on one unit: disable 2D, enable 3D, bind",
         [](Renderer& r, int a, int, int) { r.SetTextures(a); },
         [](Renderer& r, int, int, int volume) { r.SetTextures(volume); },
         [](GLuint, GLuint, GLuint volume) {
             // Each texture target has its own enable, so changing the kind of texture must turn
             // the old target off as well as the new one on. A change within one target, as in the
             // case above, needs the bind alone.
             return Lines{Call("glDisable", {k2D}), Call("glEnable", {k3D}),
                          Call("glBindTexture", {k3D, double(volume)})};
         }},
        {"a texture on unit 1 only: unit 0 is left alone",
         [](Renderer&, int, int, int) {},
         [](Renderer& r, int a, int, int) { r.texture[1] = a; },
         [](GLuint a, GLuint, GLuint) {
             // Unit 0 has no texture before or after, so it is not even selected. No mode is sent
             // for unit 1 either, since the modulate it asks for is already cached.
             return Lines{Call("glActiveTextureARB", {kUnit1}), Call("glEnable", {k2D}),
                          Call("glBindTexture", {k2D, double(a)})};
         }},
        {"an unknown handle counts as none",
         [](Renderer& r, int a, int, int) { r.SetTextures(a); },
         [](Renderer& r, int, int, int) { r.SetTextures(99); },
         [](GLuint, GLuint, GLuint) { return Lines{Call("glDisable", {k2D})}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework runs SetUp once per test, not once per case. Restarting the fixture
        // by hand gives every case a new Renderer, so nothing cached by one case can hide or add
        // calls in the next; the handles are created again for the same reason.
        TearDown();
        SetUp();
        const int a = Texture2DCreated();
        const int b = Texture2DCreated();
        const int volume = Texture3DCreated();
        c.first(*renderer, a, b, volume);
        renderer->Apply();
        // Marking between the two draws leaves the calls of draw 1 out, so the expected lines hold
        // the difference only.
        const std::size_t mark = recgl::Mark();
        c.second(*renderer, a, b, volume);
        renderer->Apply();
        EXPECT_EQ(StateCalls(mark), c.expected(NameOf(a), NameOf(b), NameOf(volume)));
    }
}

// Compares the full parameter list of each mode, in order. Unit 1 is used rather than unit 0 so
// that the sources naming a unit must be worked out from the unit being set: this one is TEXTURE1
// and the next TEXTURE2.
TEST_F(ApplyTest, EveryModeSendsItsParametersInOrder) {
    const double env = GL_TEXTURE_ENV;
    const double colour = GL_SRC_COLOR;
    auto Mode = [env](double mode) { return Call("glTexEnvi", {env, GL_TEXTURE_ENV_MODE, mode}); };
    auto Param = [env](double pname, double value) { return Call("glTexEnvi", {env, pname, value}); };
    // Combine of `function` with the given sources, on unit 1 (this unit TEXTURE1, next TEXTURE2).
    auto Combine = [&](double function, std::vector<double> sources) {
        Lines lines{Mode(GL_COMBINE_ARB), Param(GL_COMBINE_RGB_ARB, function)};
        const double names[] = {GL_SOURCE0_RGB_ARB, GL_SOURCE1_RGB_ARB, GL_SOURCE2_RGB_ARB};
        const double operands[] = {GL_OPERAND0_RGB_ARB, GL_OPERAND1_RGB_ARB, GL_OPERAND2_RGB_ARB};
        // Sends a source and its operand as a pair for as many sources as the function takes. Two
        // sources give 2 + 4 + 1 = 7 calls, and the three of interpolate give 2 + 6 + 1 = 9; a
        // two-source mode leaves source 2 untouched.
        for (std::size_t i = 0; i < sources.size(); ++i) {
            lines.push_back(Param(names[i], sources[i]));
            lines.push_back(Param(operands[i], colour));
        }
        lines.push_back(Param(GL_RGB_SCALE_ARB, 1));
        return lines;
    };
    const double previous = GL_PREVIOUS_ARB;
    const double primary = GL_PRIMARY_COLOR_ARB;
    const double self = GL_TEXTURE1_ARB;
    const double next = GL_TEXTURE2_ARB;
    // Indexed by mode number. Modes start at 1, so entry 0 is an empty filler, and the order of
    // the entries must follow the numbering.
    const Lines expected[] = {
        {},
        {Mode(GL_MODULATE)},
        Combine(GL_MODULATE, {previous, primary}),
        Combine(GL_MODULATE, {self, next}),
        Combine(GL_MODULATE, {previous, next}),
        {Mode(GL_REPLACE)},
        {Mode(GL_ADD)},
        Combine(GL_ADD, {previous, primary}),
        Combine(GL_INTERPOLATE_ARB, {previous, GL_TEXTURE, primary}),
        Combine(GL_DOT3_RGBA_ARB, {previous, GL_TEXTURE}),
        Combine(GL_DOT3_RGBA_ARB, {self, next}),
    };
    const int a = Texture2DCreated();
    for (int mode = 1; mode <= 10; ++mode) {
        SCOPED_TRACE(mode);
        // Overwriting the cache makes each mode look new. Mode 1 is modulate, which the cache
        // already holds after construction, so without this line the first pass would log no mode
        // at all.
        renderer->currentTexEnv[1] = TexEnvUnknown;  // force, even for modulate
        // Has to be requested on every pass: Apply clears it, and a unit without a texture gets no
        // mode sent.
        renderer->texture[1] = a;
        renderer->texEnv[1] = mode;
        const std::size_t mark = recgl::Mark();
        renderer->Apply();
        Lines calls = StateCalls(mark);
        // Keeps only the lines that start with glTexEnvi; rfind with position 0 is a prefix test.
        // The first pass also logs the unit selection, the enable and the bind, which are not the
        // subject here.
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& line) { return line.rfind("glTexEnvi", 0) != 0; }),
                    calls.end());
        EXPECT_EQ(calls, expected[mode]);
        EXPECT_EQ(renderer->currentTexEnv[1], mode);
    }

    // A value outside 1 to 10 sets nothing but is cached, so asking for it again sends nothing
    // and modulate afterwards is sent.
    renderer->texture[1] = a;
    renderer->texEnv[1] = 42;
    std::size_t mark = recgl::Mark();
    renderer->Apply();
    EXPECT_EQ(recgl::CallsTo("glTexEnvi", mark).size(), 0u);
    EXPECT_EQ(renderer->currentTexEnv[1], 42);
    // No mode is requested this time, so the request is back at modulate. It differs from the
    // cached 42 and goes out as a single call, modulate being a plain mode without combine
    // parameters.
    renderer->texture[1] = a;
    mark = recgl::Mark();
    renderer->Apply();
    EXPECT_EQ(recgl::CallsTo("glTexEnvi", mark).size(), 1u);
}

// A unit that loses its texture also has its mode request back at modulate, yet neither GL nor the
// cache moves. Both must stay at add together: if only the cache changed, a later modulate draw
// would be skipped while GL still adds.
TEST_F(ApplyTest, ModeOfAUnitWithoutATextureIsLeftAlone) {
    const int a = Texture2DCreated();
    renderer->SetTextures(a);
    renderer->SetTexEnv(TexEnvAdd);
    renderer->Apply();
    const std::size_t mark = recgl::Mark();
    renderer->Apply();  // unit 0 loses its texture; its mode stays add in GL and in the cache
    EXPECT_EQ(recgl::CallsTo("glTexEnvi", mark).size(), 0u);
    EXPECT_EQ(renderer->currentTexEnv[0], TexEnvAdd);
    EXPECT_EQ(recgl::EnvMode(0), GL_ADD);
}

TEST_F(ApplyTest, BlendSequenceSendsEachChangeOnce) {
    auto Draw = [&](GLenum src, GLenum dst) {
        renderer->SetBlend(src, dst);
        renderer->Apply();
    };
    // Traced through: the first draw sends the factors and the enable, the second nothing, the
    // third is (GL_ONE, GL_ZERO), which means off, and the fourth only enables again. Turning
    // blending off leaves the factors cached, so they need not be resent.
    const std::size_t mark = recgl::Mark();
    Draw(GL_DST_COLOR, GL_ONE);
    Draw(GL_DST_COLOR, GL_ONE);
    Draw(GL_ONE, GL_ZERO);
    Draw(GL_DST_COLOR, GL_ONE);
    EXPECT_EQ(StateCalls(mark),
              (Lines{Call("glBlendFunc", {GL_DST_COLOR, GL_ONE}), Call("glEnable", {GL_BLEND}),
                     Call("glDisable", {GL_BLEND}), Call("glEnable", {GL_BLEND})}));
    // Counts the factor call alone; the two enables and the disable are not part of this counter.
    EXPECT_EQ(renderer->stats.blendCalls, 1);
}

TEST_F(ApplyTest, SeparateFactorsAndEquations) {
    std::size_t mark = recgl::Mark();
    // The alpha pair differs from the colour pair, which glBlendFunc cannot express, so the
    // separate entry point is expected.
    renderer->SetBlendSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ZERO);
    renderer->SetBlendEquation(GL_MAX_EXT);
    renderer->Apply();
    EXPECT_EQ(StateCalls(mark),
              (Lines{Call("glBlendFuncSeparateEXT", {GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ZERO}),
                     Call("glEnable", {GL_BLEND}), Call("glBlendEquationEXT", {GL_MAX_EXT})}));

    // Separate factors of (GL_ONE, GL_ZERO) are not "off": they still enable blending.
    renderer->SetBlendSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ONE);
    // The equation is requested again because Apply reset it; left out, the draw would also send a
    // change back to add.
    renderer->SetBlendEquation(GL_MAX_EXT);
    mark = recgl::Mark();
    renderer->Apply();
    // Blending is already on from the draw before, so the new factors go out without an enable.
    EXPECT_EQ(StateCalls(mark),
              (Lines{Call("glBlendFuncSeparateEXT", {GL_ONE, GL_ZERO, GL_ONE, GL_ONE})}));
    EXPECT_TRUE(recgl::Enabled(GL_BLEND));
    mark = recgl::Mark();
    renderer->Apply();  // defaults: off, and the equation back to add
    EXPECT_EQ(StateCalls(mark), (Lines{Call("glDisable", {GL_BLEND}),
                                       Call("glBlendEquationEXT", {GL_FUNC_ADD_EXT})}));
}

TEST_F(ApplyTest, MissingBlendEntryPointsAreNeverCalled) {
    // The entry points must be marked missing before Restart, since the pointers checked below are
    // the ones found during that restart.
    recgl::SetMissingProc("glBlendFuncSeparateEXT");
    recgl::SetMissingProc("glBlendEquationEXT");
    Restart(kFixtureExtensions);
    ASSERT_TRUE(ext::has_GL_EXT_blend_func_separate);  // the flag stays, the pointer is null
    // With the flag true and the pointer null, a Renderer that tested only the flag would call
    // through a null pointer. This assertion makes sure the test really reaches that combination.
    ASSERT_EQ(ext::glBlendFuncSeparateEXT, nullptr);

    std::size_t mark = recgl::Mark();
    renderer->SetBlendSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ZERO);
    renderer->SetBlendEquation(GL_FUNC_SUBTRACT_EXT);
    renderer->Apply();
    // The colour pair for both, and the cache says what GL got; the equation stays add.
    EXPECT_EQ(StateCalls(mark), (Lines{Call("glBlendFunc", {GL_SRC_ALPHA, GL_ONE}),
                                       Call("glEnable", {GL_BLEND})}));
    // The request asked for GL_ZERO as the destination alpha, but glBlendFunc applied GL_ONE to
    // colour and alpha alike. Caching the requested value instead would make the cache disagree
    // with GL.
    EXPECT_EQ(renderer->currentBlendDstAlpha, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(renderer->currentBlendEquation, static_cast<GLenum>(GL_FUNC_ADD_EXT));
}

// Both ways of lacking multitexture, a missing extension name and a missing entry point, must end
// in the same single-unit behaviour.
TEST_F(ApplyTest, WithoutMultitextureThereIsOneUnitAndNoSelection) {
    struct Case {
        const char* what;
        std::function<void()> driver;
    };
    const Case cases[] = {
        {"no GL_ARB_multitexture", [this] {
             std::string without = kFixtureExtensions;
             // The trailing space is part of the text removed, so the remaining names stay
             // separated by one space. The name has to be present in the list: erase throws when
             // find returns npos.
             const std::string name = "GL_ARB_multitexture ";
             without.erase(without.find(name), name.size());
             Restart(without);
         }},
        {"the flag but no glActiveTextureARB", [this] {
             recgl::SetMissingProc("glActiveTextureARB");
             Restart(kFixtureExtensions);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.driver();
        EXPECT_EQ(renderer->numTextureUnits, 1);
        const int a = Texture2DCreated();
        const int b = Texture2DCreated();
        // The call reports failure because of b, yet a is still taken for unit 0, as the binding
        // checked after Apply shows.
        EXPECT_FALSE(renderer->SetTextures(a, b)) << "unit 1 does not exist";
        renderer->Apply();
        EXPECT_EQ(recgl::Bound(0, GL_TEXTURE_2D), NameOf(a));
        // Unit 0 is accepted although it can't be selected through GL: it is the only unit, so it
        // is already the active one.
        EXPECT_FALSE(renderer->SelectTextureUnit(1));
        EXPECT_TRUE(renderer->SelectTextureUnit(0));
        const int rt = RenderTextureCreated();
        // Switching render targets is included because it is another path on which a unit
        // selection could be sent.
        renderer->BeginRenderToTexture(rt);
        renderer->EndRenderToTexture(rt);
        // Counts without a mark, so texture creation and the render-target switch are covered as
        // well as Apply.
        EXPECT_EQ(recgl::Count("glActiveTextureARB"), 0);
    }
}

TEST_F(ApplyTest, SelectTextureUnitSelectsOnlyOnChange) {
    const std::size_t mark = recgl::Mark();
    EXPECT_TRUE(renderer->SelectTextureUnit(3));
    EXPECT_TRUE(renderer->SelectTextureUnit(3));
    // Valid units are 0 to 7 here. The rejected values send no call and leave unit 3 recorded as
    // active, which the two checks below confirm.
    EXPECT_FALSE(renderer->SelectTextureUnit(8));
    EXPECT_FALSE(renderer->SelectTextureUnit(-1));
    EXPECT_EQ(StateCalls(mark), (Lines{Call("glActiveTextureARB", {GL_TEXTURE3_ARB})}));
    EXPECT_EQ(renderer->activeTextureUnit, 3);

    // Apply selects from the recorded unit: a texture on unit 3 needs no selection now.
    const int a = Texture2DCreated();
    renderer->texture[3] = a;
    const std::size_t second = recgl::Mark();
    renderer->Apply();
    EXPECT_EQ(recgl::CallsTo("glActiveTextureARB", second).size(), 0u);
}

// Follows one Renderer through a chain of draws, so each expectation depends on the state left by
// the draw before it; the order of the Draw calls matters.
TEST_F(ApplyTest, ShaderBindsEnablesAndDisablesOnChangeOnly) {
    const int water = renderer->BeginFragmentShader();
    renderer->EndShader(water);
    const int other = renderer->BeginFragmentShader();
    renderer->EndShader(other);
    const int list = renderer->BeginCombinerList();
    renderer->EndShader(list);
    // The shaders container gives base pointers, so the static_cast is only valid because each
    // handle came from the Begin call for that kind of object.
    const GLuint waterId = static_cast<FragmentShader*>(renderer->shaders[water])->id;
    const GLuint otherId = static_cast<FragmentShader*>(renderer->shaders[other])->id;
    const GLuint listId = static_cast<DisplayList*>(renderer->shaders[list])->id;
    const double fragment = GL_FRAGMENT_SHADER_ATI;
    const double combiners = GL_REGISTER_COMBINERS_NV;

    // Requests the shader on every call, since Apply clears the request. Repeating the same handle
    // therefore tests the cache and not a request left over.
    auto Draw = [&](int handle) {
        const std::size_t mark = recgl::Mark();
        renderer->SetShader(handle);
        renderer->Apply();
        return StateCalls(mark);
    };
    // Recording `other` bound it last, so water has to be bound again before it can be used.
    EXPECT_EQ(Draw(water), (Lines{Call("glBindFragmentShaderATI", {double(waterId)}),
                                  Call("glEnable", {fragment})}));
    EXPECT_EQ(Draw(water), Lines{});
    EXPECT_EQ(Draw(other), (Lines{Call("glBindFragmentShaderATI", {double(otherId)})}));
    // Changing from one kind of shader to the other disables the old target first; otherwise both
    // would stay enabled. Here the enable comes before the list call, while a draw that starts
    // from no shader sends the enable last.
    EXPECT_EQ(Draw(list), (Lines{Call("glDisable", {fragment}), Call("glEnable", {combiners}),
                                 Call("glCallList", {double(listId)})}));
    EXPECT_EQ(Draw(list), Lines{}) << "a current list is not replayed on every draw";
    EXPECT_EQ(Draw(-1), (Lines{Call("glDisable", {combiners})}));
    // Turning the list off makes it no longer current, so it is replayed when it returns, although
    // nothing else was recorded in between.
    EXPECT_EQ(Draw(list), (Lines{Call("glCallList", {double(listId)}), Call("glEnable", {combiners})}));
    EXPECT_EQ(Draw(42), (Lines{Call("glDisable", {combiners})})) << "an unknown handle is none";
}

TEST_F(ApplyTest, ShaderRecordingAndDeletion) {
    std::size_t mark = recgl::Mark();
    const int shader = renderer->BeginFragmentShader();
    // Fragment shaders and combiner lists share one numbering that starts at 0, which is why the
    // list recorded below gets handle 1.
    ASSERT_EQ(shader, 0);
    const GLuint id = static_cast<FragmentShader*>(renderer->shaders[shader])->id;
    EXPECT_EQ(recgl::NamesSince(mark),
              (std::vector<std::string>{"glGenFragmentShadersATI", "glBindFragmentShaderATI",
                                        "glBeginFragmentShaderATI"}));
    EXPECT_EQ(recgl::BoundFragmentShader(), id);
    mark = recgl::Mark();
    EXPECT_TRUE(renderer->EndShader(shader));
    // Handle 1 doesn't exist yet at this point. The call fails without reaching GL, as the single
    // name in the next check shows.
    EXPECT_FALSE(renderer->EndShader(1));
    EXPECT_EQ(recgl::NamesSince(mark), (std::vector<std::string>{"glEndFragmentShaderATI"}));

    const int list = renderer->BeginCombinerList();
    EXPECT_EQ(list, 1);
    renderer->EndShader(list);
    // The id is copied out before the reset below, which destroys the Renderer through which the
    // object is reached.
    const GLuint listId = static_cast<DisplayList*>(renderer->shaders[list])->id;
    mark = recgl::Mark();
    renderer.reset();
    // at(0) throws if no deletion was logged, so a leaked shader shows up as a test failure and
    // not as a read past the end.
    EXPECT_EQ(recgl::CallsTo("glDeleteFragmentShaderATI", mark).at(0).args,
              (std::vector<double>{double(id)}));
    // The second argument is the number of lists to delete: one, starting at the id.
    EXPECT_EQ(recgl::CallsTo("glDeleteLists", mark).at(0).args,
              (std::vector<double>{double(listId), 1}));
}

TEST_F(ApplyTest, VertexShadersNeedTheirExtension) {
    // Mesa has no GL_EXT_vertex_shader: nothing can be recorded and nothing is called.
    std::size_t mark = recgl::Mark();
    EXPECT_EQ(renderer->BeginVertexShader(), -1);
    // Requests a handle although nothing was recorded, so Apply has to cope with an unknown shader
    // without touching GL.
    renderer->SetVertexShader(0);
    renderer->Apply();
    EXPECT_TRUE(recgl::CallsSince(mark).empty());

    // The leading space keeps the added name a separate word in the extension list.
    Restart(kFixtureExtensions + " GL_EXT_vertex_shader");
    mark = recgl::Mark();
    const int first = renderer->BeginVertexShader();
    ASSERT_EQ(first, 0);
    EXPECT_TRUE(renderer->EndVertexShader(first, 77));
    EXPECT_EQ(renderer->GetVertexShaderTag(first), 77);
    // An unknown handle gives tag 0, the same value that a shader ended with tag 0 would give, so
    // the tag alone doesn't tell the two apart.
    EXPECT_EQ(renderer->GetVertexShaderTag(5), 0);
    EXPECT_EQ(recgl::NamesSince(mark),
              (std::vector<std::string>{"glGenVertexShadersEXT", "glBindVertexShaderEXT",
                                        "glBeginVertexShaderEXT", "glEndVertexShaderEXT"}));
    const int second = renderer->BeginVertexShader();
    renderer->EndVertexShader(second, 0);
    const double firstId = renderer->vertexShaders[first]->id;
    const double secondId = renderer->vertexShaders[second]->id;

    auto Draw = [&](int handle) {
        const std::size_t at = recgl::Mark();
        renderer->SetVertexShader(handle);
        renderer->Apply();
        return StateCalls(at);
    };
    // The enable comes before the bind, the reverse of the fragment shader order. Binding is
    // needed because recording `second` left that one bound.
    EXPECT_EQ(Draw(first), (Lines{Call("glEnable", {GL_VERTEX_SHADER_EXT}),
                                  Call("glBindVertexShaderEXT", {firstId})}));
    EXPECT_EQ(Draw(first), Lines{});
    EXPECT_EQ(Draw(second), (Lines{Call("glBindVertexShaderEXT", {secondId})}));
    EXPECT_EQ(Draw(-1), (Lines{Call("glDisable", {GL_VERTEX_SHADER_EXT})}));
}

// Create binds the new texture on the active unit; the cache must not then believe the old one
// is still there.
TEST_F(ApplyTest, DrawWithAUploadBAndDrawWithAAgainBindsA) {
    const int a = Texture2DCreated();
    // Adding only registers the texture with the Renderer; the GL name comes with the later create
    // call, which is what lets the upload fall between two draws.
    const int b = renderer->AddSpotTexture(4);
    renderer->SetTextures(a);
    renderer->Apply();
    renderer->CreateTexture(b);  // its upload binds b on unit 0
    // If the cache still held a for unit 0, this request would look unchanged, the bind would be
    // skipped and the draw would sample b.
    renderer->SetTextures(a);
    renderer->Apply();
    EXPECT_EQ(recgl::Bound(0, GL_TEXTURE_2D), NameOf(a));

    // The same through CreateAllTextures, with a on unit 2 as the active unit.
    const int c = renderer->AddSpotTexture(4);
    renderer->texture[2] = a;
    renderer->Apply();
    // The upload goes to whichever unit is active, so the second half only tests something if that
    // is unit 2, where a is bound.
    ASSERT_EQ(renderer->activeTextureUnit, 2);
    renderer->CreateAllTextures();
    EXPECT_NE(NameOf(c), TEXTURE_NO_NAME);
    renderer->texture[2] = a;
    renderer->Apply();
    EXPECT_EQ(recgl::Bound(2, GL_TEXTURE_2D), NameOf(a));
}

// GL reuses deleted names: a texture released while bound must leave the cache, or the texture
// that gets its name next would be taken for bound.
TEST_F(ApplyTest, ReleasingABoundTextureClearsItFromTheCache) {
    // Makes the recording GL hand out freed names again; with fresh names the mix-up could not
    // occur and the test would pass for nothing.
    recgl::SetReuseTextureNames(true);
    const int a = Texture2DCreated();
    const GLuint oldName = NameOf(a);
    renderer->texture[1] = a;
    renderer->Apply();
    const std::size_t mark = recgl::Mark();
    EXPECT_TRUE(renderer->ReleaseTexture(a));
    EXPECT_EQ(StateCalls(mark), (Lines{Call("glDisable", {k2D})}));  // on unit 1, still active
    EXPECT_EQ(renderer->currentTexture[1], -1);
    // No texture has handle 7, so there is nothing to release and the call reports false.
    EXPECT_FALSE(renderer->ReleaseTexture(7));

    const int b = Texture2DCreated();
    // Confirms that b really got the name of a, without which the checks below would prove nothing
    // about reuse.
    ASSERT_EQ(NameOf(b), oldName);
    renderer->texture[1] = b;
    renderer->Apply();
    // Releasing a disabled the target on unit 1, so b needs its own enable. A cache that still
    // took the unit as set up would leave texturing off here.
    EXPECT_TRUE(recgl::UnitEnabled(1, GL_TEXTURE_2D));
    EXPECT_EQ(recgl::Bound(1, GL_TEXTURE_2D), oldName);
}

}  // namespace
