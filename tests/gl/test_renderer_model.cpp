// A seeded random sequence of requests, creations, unit selections and render-target switches:
// after every Apply the Renderer's cache must describe exactly the state the recording GL's model
// holds, and its call counters must match the log.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "tests/gl/renderer_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

// Compares two records of GL's state: the cache in the Renderer and the model kept by the
// recording GL. Differences lists every disagreement as text, using ExpectedEnv to turn a cached
// mode number back into the parameters GL should hold. The test creates its textures and shaders,
// then on each step may select a unit, upload, or enter a render target before it fills in random
// requests and calls Apply. Differences also demands that the requests are back at their defaults,
// so it can only run before new requests are made or after Apply has consumed them.
struct EnvParameter {
    GLenum pname;
    GLint value;
};

// What GL must hold on unit `u` after mode `mode` was set there (independent of the Renderer's
// own table).
std::vector<EnvParameter> ExpectedEnv(int mode, int u) {
    // The unit constants are consecutive, so on unit 2 `self` is GL_TEXTURE2_ARB and `next` is
    // GL_TEXTURE3_ARB.
    const GLint self = static_cast<GLint>(GL_TEXTURE0_ARB + u);
    const GLint next = self + 1;
    auto Combine = [](GLint function, std::vector<GLint> sources) {
        std::vector<EnvParameter> p{{GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB},
                                    {GL_COMBINE_RGB_ARB, function},
                                    {GL_RGB_SCALE_ARB, 1}};
        const GLenum names[] = {GL_SOURCE0_RGB_ARB, GL_SOURCE1_RGB_ARB, GL_SOURCE2_RGB_ARB};
        const GLenum operands[] = {GL_OPERAND0_RGB_ARB, GL_OPERAND1_RGB_ARB, GL_OPERAND2_RGB_ARB};
        // Lists only the sources that the function uses. A two-source mode may leave source 2 as
        // an earlier interpolate set it, and that is not reported as a difference.
        for (std::size_t i = 0; i < sources.size(); ++i) {
            p.push_back({names[i], sources[i]});
            p.push_back({operands[i], GL_SRC_COLOR});
        }
        return p;
    };
    switch (mode) {
        case 1: return {{GL_TEXTURE_ENV_MODE, GL_MODULATE}};
        case 2: return Combine(GL_MODULATE, {GL_PREVIOUS_ARB, GL_PRIMARY_COLOR_ARB});
        case 3: return Combine(GL_MODULATE, {self, next});
        case 4: return Combine(GL_MODULATE, {GL_PREVIOUS_ARB, next});
        case 5: return {{GL_TEXTURE_ENV_MODE, GL_REPLACE}};
        case 6: return {{GL_TEXTURE_ENV_MODE, GL_ADD}};
        case 7: return Combine(GL_ADD, {GL_PREVIOUS_ARB, GL_PRIMARY_COLOR_ARB});
        case 8: return Combine(GL_INTERPOLATE_ARB, {GL_PREVIOUS_ARB, GL_TEXTURE, GL_PRIMARY_COLOR_ARB});
        case 9: return Combine(GL_DOT3_RGBA_ARB, {GL_PREVIOUS_ARB, GL_TEXTURE});
        case 10: return Combine(GL_DOT3_RGBA_ARB, {self, next});
        // An empty list means that nothing is compared for a mode outside 1 to 10.
        default: return {};
    }
}

class ModelTest : public RendererTest {
protected:
    // Every difference between the cache and the model, as text (empty when they agree).
    std::vector<std::string> Differences() const {
        std::vector<std::string> out;
        const Renderer& r = *renderer;
        auto Check = [&out](bool ok, const std::string& what) {
            if (!ok) out.push_back(what);
        };
        Check(recgl::ActiveUnit() == r.activeTextureUnit, "active unit");
        const GLenum targets[] = {GL_TEXTURE_2D, GL_TEXTURE_3D_EXT, GL_TEXTURE_CUBE_MAP_ARB};
        for (int u = 0; u < r.numTextureUnits; ++u) {
            const std::string unit = "unit " + std::to_string(u) + ": ";
            const int handle = r.currentTexture[static_cast<std::size_t>(u)];
            const Texture* t = handle >= 0 ? r.GetTexture(handle) : nullptr;
            // -1 is the only value allowed to mean none; an unknown handle that slipped into the
            // cache is reported here.
            Check(handle == -1 || t != nullptr, unit + "cached handle is not a texture");
            for (const GLenum target : targets) {
                // At most one target per unit may be enabled. With a 3D texture cached, 3D must be
                // on and both 2D and cube off; with no texture all three must be off.
                const bool wanted = t != nullptr && t->target == target;
                Check(recgl::UnitEnabled(u, target) == wanted, unit + "enable of " + std::to_string(target));
                // Bindings on the other targets are not compared, since they may keep older
                // textures while disabled.
                if (wanted) Check(recgl::Bound(u, target) == t->name, unit + "binding");
            }
            // Checked for units without a texture too, because the cached mode outlives the
            // texture and decides whether the next request is sent.
            for (const EnvParameter& p : ExpectedEnv(r.currentTexEnv[static_cast<std::size_t>(u)], u)) {
                Check(recgl::TexEnv(u, p.pname) == p.value, unit + "env " + std::to_string(p.pname));
            }
        }
        Check(recgl::Enabled(GL_BLEND) == r.blendEnabled, "blend enable");
        const recgl::BlendState blend = recgl::Blend();
        // While the cache holds the unknown marker it makes no claim about the factors, so there
        // is nothing to compare. Otherwise they must match even with blending off, as a later draw
        // may only enable it again.
        if (r.currentBlendSrc != RENDERER_BLEND_UNKNOWN) {
            Check(blend.srcRGB == r.currentBlendSrc && blend.dstRGB == r.currentBlendDst &&
                      blend.srcAlpha == r.currentBlendSrcAlpha && blend.dstAlpha == r.currentBlendDstAlpha,
                  "blend factors");
        }
        Check(blend.equation == r.currentBlendEquation, "blend equation");
        const Shader* s = r.currentShader >= 0 ? r.shaders[r.currentShader] : nullptr;
        Check(recgl::Enabled(GL_FRAGMENT_SHADER_ATI) == (s != nullptr && s->Target() == GL_FRAGMENT_SHADER_ATI),
              "fragment shader enable");
        Check(recgl::Enabled(GL_REGISTER_COMBINERS_NV) == (s != nullptr && s->Target() == GL_REGISTER_COMBINERS_NV),
              "combiners enable");
        // dynamic_cast yields null both for no shader and for a combiner list, so the binding is
        // compared for fragment shaders alone.
        if (const auto* fragment = dynamic_cast<const FragmentShader*>(s)) {
            Check(recgl::BoundFragmentShader() == fragment->id, "fragment shader binding");
        }
        // The requests were reset.
        Check(r.texture == std::vector<int>(static_cast<std::size_t>(r.numTextureUnits), -1), "texture requests");
        Check(r.shader == -1 && r.blendSrc == GL_ONE && r.blendDstAlpha == GL_ZERO, "other requests");
        return out;
    }
};

TEST_F(ModelTest, CacheEqualsTheModelAfterEveryApplyOfARandomSequence) {
    const int a = Texture2DCreated();
    const int b = Texture2DCreated();
    const int volume = Texture3DCreated();
    const int cube = CubeCreated();
    const int rt = RenderTextureCreated();
    const int wave = renderer->AddProceduralTexture(
        [](unsigned char** pixels, std::uint32_t* width, std::uint32_t* height, std::int64_t) {
            // Static, so the pointer handed back stays valid after the callback returns. Sixteen
            // bytes are enough for 2 x 2 texels of four bytes.
            static unsigned char texels[4 * 4] = {};
            *pixels = texels;
            *width = *height = 2;
        });
    renderer->CreateTexture(wave);
    const int fragmentA = renderer->BeginFragmentShader();
    renderer->EndShader(fragmentA);
    const int fragmentB = renderer->BeginFragmentShader();
    renderer->EndShader(fragmentB);
    const int list = renderer->BeginCombinerList();
    renderer->EndShader(list);
    // Creation binds textures and shaders as well, so the cache must already agree before the
    // first Apply.
    ASSERT_TRUE(Differences().empty());

    // Repeated entries act as weights: three of the ten choices are -1, and 99 adds a handle that
    // no texture has.
    const std::vector<int> handles = {-1, -1, -1, a, b, volume, cube, rt, wave, 99};
    const std::vector<int> shaderChoices = {-1, -1, fragmentA, fragmentB, list, 77};
    struct Blend {
        GLenum src, dst, srcAlpha, dstAlpha;
    };
    // The first two entries are plain "off". The last has the same colour pair but a different
    // alpha pair, so it must leave blending on.
    const std::vector<Blend> blends = {
        {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO},
        {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO},
        {GL_DST_COLOR, GL_ONE, GL_DST_COLOR, GL_ONE},
        {GL_ONE_MINUS_DST_COLOR, GL_ONE, GL_ONE_MINUS_DST_COLOR, GL_ONE},
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ZERO},
        {GL_ONE, GL_ZERO, GL_ONE, GL_ONE},
    };
    const std::vector<GLenum> equations = {GL_FUNC_ADD_EXT, GL_FUNC_ADD_EXT, GL_FUNC_SUBTRACT_EXT,
                                           GL_FUNC_REVERSE_SUBTRACT_EXT, GL_MIN_EXT};
    // The fixed seed makes a failing step come up again on the next run with the same standard
    // library.
    std::mt19937 random(20240611);
    auto Pick = [&random](const auto& choices) {
        // The upper bound is inclusive, hence size() - 1; an empty list would wrap around, so the
        // choices must not be empty.
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
    };
    auto Chance = [&random](int percent) {
        // Draws 0 to 99, so Chance(60) is true for 0 to 59.
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    auto Request = [&](bool insidePbuffer) {
        for (int u = 0; u < renderer->numTextureUnits; ++u) {
            int handle = Pick(handles);
            if (insidePbuffer && handle == rt) handle = -1;  // never drawn into while sampled
            renderer->texture[static_cast<std::size_t>(u)] = handle;
            // In the remaining cases the mode stays at the default that the last Apply restored.
            if (Chance(60)) {
                renderer->texEnv[static_cast<std::size_t>(u)] = std::uniform_int_distribution<int>(1, 10)(random);
            }
        }
        renderer->SetShader(Pick(shaderChoices));
        const Blend blend = Pick(blends);
        renderer->SetBlendSeparate(blend.src, blend.dst, blend.srcAlpha, blend.dstAlpha);
        renderer->SetBlendEquation(Pick(equations));
    };

    const std::size_t mark = recgl::Mark();
    // Creating the procedural texture may already have counted, so only the growth from here is
    // compared with the log after the mark.
    const int uploadsBefore = renderer->stats.proceduralUploads;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (Chance(10)) renderer->SelectTextureUnit(std::uniform_int_distribution<int>(0, 7)(random));
        // The result is ignored because the choices include -1 and 99, which name no texture.
        if (Chance(5)) renderer->CreateTexture(Pick(handles));  // cube and procedural ones re-bind
        if (Chance(10)) renderer->SetProceduralTime(wave, step);
        // Decided once per step, so that the begin and the end always match and Request knows
        // whether the render texture may be sampled.
        const bool pass = Chance(5);
        if (pass) {
            ASSERT_TRUE(renderer->BeginRenderToTexture(rt));
            ASSERT_EQ(Differences(), std::vector<std::string>{});
        }
        Request(pass);
        renderer->Apply();
        ASSERT_EQ(Differences(), std::vector<std::string>{});
        if (pass) {
            ASSERT_TRUE(renderer->EndRenderToTexture(rt));
            ASSERT_EQ(Differences(), std::vector<std::string>{});
        }
    }
    // The counters agree with the log; binds and releases of the render texture's image pair up.
    const RendererStats& stats = renderer->stats;
    // These counts cover the whole log, set-up included, unlike the upload count further down.
    EXPECT_EQ(stats.texEnvCalls, recgl::Count("glTexEnvi"));
    EXPECT_EQ(stats.unitSelects, recgl::Count("glActiveTextureARB"));
    EXPECT_EQ(stats.blendCalls, recgl::Count("glBlendFunc") + recgl::Count("glBlendFuncSeparateEXT") +
                                    recgl::Count("glBlendEquationEXT"));
    // Every glTexImage2D after the set-up is the procedural texture's (the others upload at their
    // creation, which leaves their texels gone).
    EXPECT_EQ(stats.proceduralUploads - uploadsBefore, static_cast<int>(recgl::CallsTo("glTexImage2D", mark).size()));
    // The lower bound keeps the equality above from passing merely because nothing was uploaded.
    EXPECT_GT(stats.proceduralUploads - uploadsBefore, 5);
    // An Apply without requests takes the render texture off any unit that still has it, so its
    // last image bind gets its release before the two counts are compared.
    renderer->Apply();
    EXPECT_EQ(fake::CountCalls("wglBindTexImageARB"), fake::CountCalls("wglReleaseTexImageARB"));
    EXPECT_GT(fake::CountCalls("wglBindTexImageARB"), 10);
}

}  // namespace
