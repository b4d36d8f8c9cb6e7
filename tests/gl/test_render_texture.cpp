// Render textures on the fake platform's pbuffers: what Create asks for, the bind and release of
// the pbuffer's image around draws, the context switches of BeginRenderToTexture and
// EndRenderToTexture, teardown order, and render textures whose pbuffer cannot be made.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gl/extensions.h"
#include "platform/fake/fake_platform.h"
#include "tests/gl/renderer_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

using RenderTextureTest = RendererTest;

// Walks the whole log so that the latest match wins. It returns null when the function was never
// called, and the tests dereference the result at once, so use it only after the call must have
// happened. The pointer refers to the log entry itself: read it before making more platform calls.
const fake::Call* LastPlatformCall(const char* name) {
    const fake::Call* found = nullptr;
    for (const fake::Call& call : fake::Calls()) {
        if (call.name == name) found = &call;
    }
    return found;
}

// Argument 1 of glTexParameteri is the parameter name, after the target. Order and duplicates are
// kept, so comparing with a list also checks the order of the calls.
std::vector<double> TexParameterNames(std::size_t mark) {
    std::vector<double> names;
    for (const recgl::Call& call : recgl::CallsTo("glTexParameteri", mark)) names.push_back(call.args[1]);
    return names;
}

TEST_F(RenderTextureTest, CreateMakesAPbufferOfTheTexturesTarget) {
    struct Case {
        bool cubeMap;
        GLenum target;
        int wglTarget;
        std::vector<double> parameters;
    };
    const std::vector<double> common = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER,
                                        GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    std::vector<double> cube = common;
    // The third wrap direction goes in before the mipmap switch is added to either list, since the
    // comparison below is order-sensitive and the switch is expected last.
    cube.push_back(GL_TEXTURE_WRAP_R_EXT);
    std::vector<double> flat = common;
    flat.push_back(GL_GENERATE_MIPMAP_SGIS);
    cube.push_back(GL_GENERATE_MIPMAP_SGIS);
    const Case cases[] = {
        {false, GL_TEXTURE_2D, WGL_TEXTURE_2D_ARB, flat},
        {true, GL_TEXTURE_CUBE_MAP_ARB, WGL_TEXTURE_CUBE_MAP_ARB, cube},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cubeMap ? "cube map" : "2D");
        // The fixture is restarted by hand for each case. The count of one wglCreatePbufferARB
        // call at the end of the loop covers the whole log, and would be 2 in the cube map case if
        // the first case's calls were still there.
        TearDown();
        SetUp();
        const std::size_t from = PlatformMark();
        const std::size_t mark = recgl::Mark();
        // Width and height differ so that swapping them on the way to the pbuffer would show.
        const int handle = renderer->AddRenderTexture(512, 256, c.cubeMap);
        EXPECT_EQ(PlatformMark(), from) << "the add makes nothing";
        EXPECT_TRUE(renderer->CreateTexture(handle));
        // Each step needs the one before: the format for the pbuffer, the pbuffer for its DC, the
        // DC for the context. Sharing comes last and joins the new context to the window's, so
        // texture names mean the same in both.
        EXPECT_EQ(PlatformCalls(from, {"wglChoosePixelFormatARB", "wglCreatePbufferARB",
                                       "wglGetPbufferDCARB", "wglCreateContext", "wglShareLists"}),
                  (Lines{"wglChoosePixelFormatARB", "wglCreatePbufferARB", "wglGetPbufferDCARB",
                         "wglCreateContext", "wglShareLists"}));
        // The fake logs: DC, number of attribute pairs, most formats wanted.
        EXPECT_EQ(LastPlatformCall("wglChoosePixelFormatARB")->args,
                  (std::vector<std::intptr_t>{reinterpret_cast<std::intptr_t>(dc), 8, 1}));
        EXPECT_EQ(LastPlatformCall("wglCreatePbufferARB")->args,
                  (std::vector<std::intptr_t>{reinterpret_cast<std::intptr_t>(dc), 1, 512, 256,
                                              c.wglTarget}));
        // The attribute lists, pair by pair in order: 32-bit RGBA with a 24-bit depth buffer and
        // no stencil, drawable as a pbuffer and bindable as an RGBA texture; the exact size, with
        // mipmap levels.
        EXPECT_EQ(fake::LastPixelFormatAttributes(),
                  (std::vector<int>{WGL_SUPPORT_OPENGL_ARB, 1, WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB,
                                    WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_COLOR_BITS_ARB, 32,
                                    WGL_DEPTH_BITS_ARB, 24, WGL_STENCIL_BITS_ARB, 0, WGL_DRAW_TO_PBUFFER_ARB, 1,
                                    WGL_BIND_TO_TEXTURE_RGBA_ARB, 1}));
        // With WGL_PBUFFER_LARGEST_ARB at 0 the driver must fail rather than hand back a smaller
        // pbuffer than was asked for.
        EXPECT_EQ(fake::LastPbufferAttributes(),
                  (std::vector<int>{WGL_PBUFFER_LARGEST_ARB, 0, WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB,
                                    WGL_TEXTURE_TARGET_ARB, c.wglTarget, WGL_MIPMAP_TEXTURE_ARB, 1}));
        auto* rt = static_cast<RenderTexture*>(renderer->GetTexture(handle));
        // The order of the two contexts matters to wglShareLists: the window's context is the one
        // whose objects are shared, the pbuffer's is the one that joins.
        EXPECT_EQ(LastPlatformCall("wglShareLists")->args,
                  (std::vector<std::intptr_t>{reinterpret_cast<std::intptr_t>(context),
                                              reinterpret_cast<std::intptr_t>(rt->pbufferContext)}));
        // These are the window's context and DC, remembered at creation.
        EXPECT_EQ(rt->savedContext, context);
        EXPECT_EQ(rt->savedDC, dc);
        EXPECT_EQ(rt->target, c.target);
        EXPECT_EQ(fake::CurrentContext(), context) << "Create does not switch";
        EXPECT_EQ(TexParameterNames(mark), c.parameters);
        // The last parameter sent is the mipmap switch, and argument 2 is its value, so this
        // checks that generation is turned on and not merely mentioned.
        EXPECT_EQ(recgl::CallsTo("glTexParameteri", mark).back().args[2], 1);

        // A second Create would lose the first pbuffer: it changes nothing.
        const GLuint name = rt->name;
        // The return value is left unchecked on purpose of the test's scope: only the unchanged
        // pbuffer count and texture name matter.
        renderer->CreateTexture(handle);
        EXPECT_EQ(fake::CountCalls("wglCreatePbufferARB"), 1);
        EXPECT_EQ(rt->name, name);
    }
}

TEST_F(RenderTextureTest, TwoDrawsBindTheImageOnceAndTheNextDrawReleasesIt) {
    const int rt = RenderTextureCreated();
    const int other = Texture2DCreated();
    // The first Apply binds the pbuffer's image; the second finds it bound already and must not
    // bind it again.
    for (int draw = 0; draw < 2; ++draw) {
        renderer->SetTextures(rt);
        renderer->Apply();
    }
    EXPECT_EQ(fake::CountCalls("wglBindTexImageARB"), 1);
    EXPECT_EQ(fake::CountCalls("wglReleaseTexImageARB"), 0);
    renderer->SetTextures(other);
    renderer->Apply();
    // The second Apply with the other texture has no image left to release, so the count stays at
    // 1.
    renderer->Apply();
    EXPECT_EQ(fake::CountCalls("wglReleaseTexImageARB"), 1);
    const auto* texture = static_cast<RenderTexture*>(renderer->GetTexture(rt));
    EXPECT_EQ(LastPlatformCall("wglBindTexImageARB")->args,
              (std::vector<std::intptr_t>{reinterpret_cast<std::intptr_t>(texture->pbuffer),
                                          WGL_FRONT_LEFT_ARB}));
}

TEST_F(RenderTextureTest, BeginAndEndLeaveDefaultsAndSwitchContexts) {
    const int rt = RenderTextureCreated();
    const int a = Texture2DCreated();
    const auto* target = static_cast<RenderTexture*>(renderer->GetTexture(rt));
    // Two units are filled so that the switch below has to clean up more than the first one.
    renderer->texture[0] = rt;  // the render texture, bound from an earlier frame
    renderer->texture[1] = a;
    // The same factors are set again after each switch. Had the renderer still trusted what it
    // sent before, it would skip glBlendFunc, so the repeat is what exposes stale tracking.
    renderer->SetBlend(GL_DST_COLOR, GL_ONE);
    renderer->Apply();

    const std::size_t from = PlatformMark();
    const std::size_t mark = recgl::Mark();
    EXPECT_TRUE(renderer->BeginRenderToTexture(rt));
    // Its image is released before its pbuffer becomes the drawing surface.
    EXPECT_EQ(PlatformCalls(from, {"wglReleaseTexImageARB", "wglMakeCurrent"}),
              (Lines{"wglReleaseTexImageARB", "wglMakeCurrent"}));
    EXPECT_EQ(fake::CurrentContext(), target->pbufferContext);
    // Both units in use are switched off, then blending, and unit 0 is selected last. The next
    // check confirms that the renderer's own idea of the active unit agrees with GL's.
    EXPECT_EQ(StateCalls(mark),
              (Lines{Call("glActiveTextureARB", {GL_TEXTURE0_ARB}), Call("glDisable", {GL_TEXTURE_2D}),
                     Call("glActiveTextureARB", {GL_TEXTURE1_ARB}), Call("glDisable", {GL_TEXTURE_2D}),
                     Call("glDisable", {GL_BLEND}), Call("glActiveTextureARB", {GL_TEXTURE0_ARB})}));
    EXPECT_EQ(renderer->activeTextureUnit, 0);

    // In the other context the first textured draw sends its mode although it is modulate, and
    // the first blended one its factors although they were sent before.
    const std::size_t inside = recgl::Mark();
    renderer->texture[0] = a;
    renderer->SetBlend(GL_DST_COLOR, GL_ONE);
    renderer->Apply();
    EXPECT_EQ(StateCalls(inside),
              (Lines{Call("glEnable", {GL_TEXTURE_2D}), Call("glBindTexture", {GL_TEXTURE_2D, double(NameOf(a))}),
                     Call("glTexEnvi", {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE}),
                     Call("glBlendFunc", {GL_DST_COLOR, GL_ONE}), Call("glEnable", {GL_BLEND})}));

    // Coming back is a context switch like going in, so the renderer must again forget what it
    // sent.
    EXPECT_TRUE(renderer->EndRenderToTexture(rt));
    EXPECT_EQ(fake::CurrentContext(), context);
    const std::size_t back = recgl::Mark();
    renderer->texture[0] = a;
    renderer->SetBlend(GL_DST_COLOR, GL_ONE);
    renderer->Apply();
    // Exactly one call each: the mode and the factors are sent afresh after the return, although
    // this context had received both before the pass.
    EXPECT_EQ(recgl::CallsTo("glTexEnvi", back).size(), 1u);
    EXPECT_EQ(recgl::CallsTo("glBlendFunc", back).size(), 1u);
}

TEST_F(RenderTextureTest, SwitchesNeedACreatedRenderTexture) {
    const int plain = Texture2DCreated();
    const int uncreated = renderer->AddRenderTexture(8, 8, false);
    const std::size_t from = PlatformMark();
    const std::size_t mark = recgl::Mark();
    // A texture of the wrong kind, a render texture added but never created, and two handles that
    // were not given out here. All have to be turned down before any cast or context switch.
    for (const int handle : {plain, uncreated, 42, -1}) {
        SCOPED_TRACE(handle);
        EXPECT_FALSE(renderer->BeginRenderToTexture(handle));
        EXPECT_FALSE(renderer->EndRenderToTexture(handle));
        EXPECT_FALSE(renderer->SetRenderTextureFace(handle, WGL_TEXTURE_CUBE_MAP_POSITIVE_Y_ARB));
    }
    // Refusal must come before any side effect: neither the platform log nor the GL log may have
    // grown.
    EXPECT_EQ(PlatformMark(), from);
    EXPECT_TRUE(recgl::CallsSince(mark).empty());

    const int cube = RenderTextureCreated(true);
    // Choosing a face works outside a Begin and End pair; it needs only the pbuffer.
    EXPECT_TRUE(renderer->SetRenderTextureFace(cube, WGL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB));
    EXPECT_EQ(LastPlatformCall("wglSetPbufferAttribARB")->args.back(),
              WGL_TEXTURE_CUBE_MAP_NEGATIVE_Z_ARB);
}

TEST_F(RenderTextureTest, ClosingReleasesABoundImageBeforeDestroyingThePbuffer) {
    const int rt = RenderTextureCreated();
    renderer->SetTextures(rt);
    // Apply is what binds the image. Without it there would be nothing to release and the first
    // expected call would not appear.
    renderer->Apply();
    // Read now because the release below resets the name to TEXTURE_NO_NAME, and the delete call
    // is checked against the old value.
    const GLuint name = NameOf(rt);
    const std::size_t from = PlatformMark();
    const std::size_t mark = recgl::Mark();
    EXPECT_TRUE(renderer->ReleaseAllTextures());
    // Teardown runs against the order of creation: the image is let go first, then the context,
    // then the DC it was made on, and the pbuffer itself last.
    EXPECT_EQ(PlatformCalls(from, {"wglReleaseTexImageARB", "wglDeleteContext",
                                   "wglReleasePbufferDCARB", "wglDestroyPbufferARB"}),
              (Lines{"wglReleaseTexImageARB", "wglDeleteContext", "wglReleasePbufferDCARB",
                     "wglDestroyPbufferARB"}));
    EXPECT_EQ(StateCalls(mark), (Lines{Call("glDisable", {GL_TEXTURE_2D})}));
    EXPECT_EQ(recgl::CallsTo("glDeleteTextures", mark).at(0).args,
              (std::vector<double>{1, double(name)}));
    EXPECT_EQ(NameOf(rt), TEXTURE_NO_NAME);

    // Nothing is released twice.
    const std::size_t again = PlatformMark();
    // The handles were cleared by the first release, so a repeated one finds no pbuffer and makes
    // no platform call.
    renderer->ReleaseAllTextures();
    EXPECT_EQ(PlatformMark(), again);
}

// Stand-ins for entry points of a driver that cannot make the pbuffer.
HPBUFFERARB RefusingCreatePbuffer(HDC, int, int, int, const int*) { return nullptr; }
// The call itself succeeds but offers zero formats, as WGL reports having no match. Code that
// tested only the return value would go on with a format number that was never written.
BOOL NoFormats(HDC, const int*, const float*, UINT, int*, UINT* count) {
    *count = 0;
    return TRUE;
}

TEST_F(RenderTextureTest, WithoutAPbufferItSaysSoOnceAndDrawsNothingAnywhere) {
    struct Case {
        const char* what;
        std::function<void()> breakDriver;
    };
    // The failures hit different stages. A refused pbuffer or an absent format leaves nothing to
    // undo, while a context that cannot be created comes after the pbuffer and its DC exist, and
    // those must be given back.
    const Case cases[] = {
        {"the driver refuses the pbuffer", [] { ext::wglCreatePbufferARB = &RefusingCreatePbuffer; }},
        {"no pixel format", [] { ext::wglChoosePixelFormatARB = &NoFormats; }},
        {"no wglChoosePixelFormatARB", [] { ext::wglChoosePixelFormatARB = nullptr; }},
        {"no wglGetPbufferDCARB", [] { ext::wglGetPbufferDCARB = nullptr; }},
        {"no context for the pbuffer", [] { fake::SetContextCreationFails(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases overwrite global entry points, so the fixture is restarted before each one to
        // keep a failure from carrying over into the next.
        TearDown();
        SetUp();
        // Breaking the driver has to wait until SetUp is done, because the fixture's own window
        // context must still be created normally.
        c.breakDriver();
        testing::internal::CaptureStderr();
        const int rt = RenderTextureCreated();
        const std::string said = testing::internal::GetCapturedStderr();
        // Only Create should meet the failure; everything after it runs with context creation
        // working again.
        fake::SetContextCreationFails(false);
        EXPECT_NE(said.find("16x16 render texture has no pbuffer"), std::string::npos) << said;
        // The first newline must be the final character. For empty text both sides would come out
        // as npos and match, so this relies on the check before it to show that something was
        // said.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
        auto* target = static_cast<RenderTexture*>(renderer->GetTexture(rt));
        EXPECT_FALSE(target->HasPbuffer());
        EXPECT_EQ(target->pbuffer, nullptr) << "what was made is freed again";
        EXPECT_EQ(fake::CountCalls("wglCreatePbufferARB"),
                  fake::CountCalls("wglDestroyPbufferARB"));
        EXPECT_NE(NameOf(rt), TEXTURE_NO_NAME) << "the texture itself exists";

        // The pass draws into no context at all, and the window's comes back.
        testing::internal::CaptureStderr();
        // Begin still reports success, so a caller runs its pass as usual. With no context current
        // the draws go nowhere, instead of landing in the window's picture.
        EXPECT_TRUE(renderer->BeginRenderToTexture(rt));
        EXPECT_EQ(fake::CurrentContext(), nullptr);
        renderer->Apply();
        EXPECT_TRUE(renderer->EndRenderToTexture(rt));
        EXPECT_EQ(fake::CurrentContext(), context);
        renderer->SetTextures(rt);
        renderer->Apply();
        // The texture is bound by name like an ordinary one. The counts at the end confirm that no
        // pbuffer image was bound or released along the way.
        EXPECT_EQ(recgl::Bound(0, GL_TEXTURE_2D), NameOf(rt));
        renderer->Apply();
        // A face is an attribute of the pbuffer, so unlike Begin and End this reports failure when
        // there is none.
        EXPECT_FALSE(renderer->SetRenderTextureFace(rt, WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB));
        renderer->ReleaseAllTextures();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once, at Create";
        EXPECT_EQ(fake::CountCalls("wglBindTexImageARB"), 0);
        EXPECT_EQ(fake::CountCalls("wglReleaseTexImageARB"), 0);
    }
}

}  // namespace
