// GL contexts, pixel formats, proc addresses and extension strings of the SDL2 backend, on real
// GL through SDL's offscreen driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend.h"
#include "tests/platform/wgl_test_support.h"
#include "tests/support/offscreen_gl.h"

namespace {

// True when `list` holds `name` as a whole space-separated word.
bool HasWord(const char* list, const char* name) {
    // Padding both sides lets the first and last words match like the others. In "WGL_ARB_pbuffer
    // WGL_ARB_render_texture" the name WGL_ARB_pbuffer is found, but WGL_ARB_render is not,
    // because an underscore follows it instead of a space. The list must not be null.
    const std::string padded = std::string(" ") + list + " ";
    return padded.find(std::string(" ") + name + " ") != std::string::npos;
}

// Each test gets its own 16x16 offscreen window with its context current, plus the loaded WGL
// entry points. Tests that unbind the context make it current again before they end.
class SdlWglTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use gl and wgl
    // without checking them again.
    void SetUp() override {
        ASSERT_TRUE(gl.Ok()) << gl.Error();
        ASSERT_TRUE(wgl.Load());
    }

    OffscreenGL gl{16, 16};
    WglFunctions wgl;
};

TEST_F(SdlWglTest, CreatingAContextLeavesTheCurrentOne) {
    // Marks the first context. A new context starts with a clear colour of 0, so reading 0.5 back
    // after the creation shows that the first one is still current in GL itself, not just in the
    // layer's records. 0.5 is exact in floating point, so the comparison can be exact.
    glClearColor(0.5f, 0, 0, 0);
    HGLRC second = wglCreateContext(gl.DC());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), gl.Context());
    EXPECT_EQ(wglGetCurrentDC(), gl.DC());
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.5f) << "GL calls must still go to the first context";
    EXPECT_FALSE(wglShareLists(gl.Context(), second)) << "window contexts are made unshared";

    ASSERT_TRUE(wglMakeCurrent(gl.DC(), second));
    EXPECT_EQ(wglGetCurrentContext(), second);
    // Unbinds the second context before it is deleted. That leaves nothing current, so the
    // fixture's context has to be bound again at the end.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_TRUE(wglDeleteContext(second));
    ASSERT_TRUE(gl.MakeCurrent());
}

// Goes through the order a window needs: create it, get its DC, set a pixel format, then create a
// context. It uses a second window because the fixture's already has a context.
TEST_F(SdlWglTest, ContextNeedsThePixelFormatSet) {
    CWnd owner;
    CREATESTRUCT cs{};
    cs.cx = 8;
    cs.cy = 8;
    HWND window = platform::CreateNativeWindow(&owner, cs);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::WindowOwner(window), &owner);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    const PIXELFORMATDESCRIPTOR pfd = AppPixelFormatDescriptor();
    // Format 2 does not exist, as the layer offers only format 1. The context creation after it
    // must still fail, which shows that a refused call does not count as setting the format.
    EXPECT_FALSE(SetPixelFormat(dc, 2, &pfd));
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    HGLRC context = wglCreateContext(dc);
    EXPECT_NE(context, nullptr);
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    platform::DestroyNativeWindow(window);
    // The old handle is used here only to ask about it: once the window is destroyed, it must be
    // unknown to the layer. The fixture's context must stay current throughout.
    EXPECT_EQ(platform::WindowOwner(window), nullptr);
    EXPECT_EQ(GetDC(window), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), gl.Context());
}

// Each row changes the application's descriptor and expects 1, the index of the only format, or 0
// for no match. Asking for less than the surface has is accepted, as with 16-bit colour; asking
// for more is refused, as with 64-bit colour.
TEST_F(SdlWglTest, ChoosePixelFormatAcceptsWhatTheSurfaceHas) {
    const struct {
        const char* name;
        void (*change)(PIXELFORMATDESCRIPTOR&);
        int expected;
    } cases[] = {
        {"the application's", [](PIXELFORMATDESCRIPTOR&) {}, 1},
        {"16-bit colour, 16-bit depth",
         [](PIXELFORMATDESCRIPTOR& p) { p.cColorBits = 16; p.cDepthBits = 16; }, 1},
        {"8 alpha bits", [](PIXELFORMATDESCRIPTOR& p) { p.cAlphaBits = 8; }, 1},
        {"64-bit colour", [](PIXELFORMATDESCRIPTOR& p) { p.cColorBits = 64; }, 0},
        {"32-bit depth", [](PIXELFORMATDESCRIPTOR& p) { p.cDepthBits = 32; }, 0},
        {"stencil", [](PIXELFORMATDESCRIPTOR& p) { p.cStencilBits = 8; }, 0},
        {"accumulation", [](PIXELFORMATDESCRIPTOR& p) { p.cAccumBits = 32; }, 0},
        {"auxiliary buffers", [](PIXELFORMATDESCRIPTOR& p) { p.cAuxBuffers = 1; }, 0},
        {"colour index", [](PIXELFORMATDESCRIPTOR& p) { p.iPixelType = 1; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a new descriptor each time, so one row's change does not carry over into the
        // next.
        PIXELFORMATDESCRIPTOR pfd = AppPixelFormatDescriptor();
        c.change(pfd);
        EXPECT_EQ(ChoosePixelFormat(gl.DC(), &pfd), c.expected);
    }
    EXPECT_EQ(ChoosePixelFormat(gl.DC(), nullptr), 0);
}

TEST_F(SdlWglTest, ChoosePixelFormatArbFindsTheOneFormat) {
    int format = 0;
    // 99 is a marker: the count must be written by the call, both when it finds the format and
    // when it finds none.
    UINT count = 99;
    ASSERT_TRUE(wgl.choosePixelFormat(gl.DC(), kAppPixelFormatAttributes, nullptr, 1, &format, &count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(format, 1);

    // Attribute lists are name and value pairs ended by a 0 in the name's place. The float list
    // has the same layout, so its names are converted to float too.
    const int floatPixels[] = {WGL_PIXEL_TYPE_ARB, 0x21A0 /* RGBA float */, 0};
    const int deepColour[] = {WGL_COLOR_BITS_ARB, 64, 0};
    const int stencil[] = {WGL_STENCIL_BITS_ARB, 8, 0};
    const int unaccelerated[] = {WGL_ACCELERATION_ARB, WGL_NO_ACCELERATION_ARB, 0};
    const int singleBuffered[] = {WGL_DOUBLE_BUFFER_ARB, 0, 0};
    const float floatDepth[] = {static_cast<float>(WGL_DEPTH_BITS_ARB), 32.0f, 0};
    // The last row joins the integer list that succeeded above with a float list asking for 32
    // depth bits. Only the float list can rule the format out, so the row fails if that list is
    // ignored.
    const struct {
        const char* name;
        const int* ints;
        const float* floats;
    } impossible[] = {
        {"float pixels", floatPixels, nullptr},
        {"64 colour bits", deepColour, nullptr},
        {"stencil", stencil, nullptr},
        {"no acceleration", unaccelerated, nullptr},
        {"single-buffered", singleBuffered, nullptr},
        {"32 depth bits in the float list", kAppPixelFormatAttributes, floatDepth},
    };
    for (const auto& c : impossible) {
        SCOPED_TRACE(c.name);
        count = 99;
        format = 0;
        // Finding no match is still a successful call, with a count of 0 and the format left at 0.
        // An unknown attribute name or a null count pointer, tested further down, makes the call
        // itself fail.
        ASSERT_TRUE(wgl.choosePixelFormat(gl.DC(), c.ints, c.floats, 1, &format, &count));
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(format, 0);
    }

    const int unknownName[] = {0x7777, 1, 0};
    EXPECT_FALSE(wgl.choosePixelFormat(gl.DC(), unknownName, nullptr, 1, &format, &count));
    EXPECT_FALSE(wgl.choosePixelFormat(gl.DC(), kAppPixelFormatAttributes, nullptr, 1, &format, nullptr));
}

TEST_F(SdlWglTest, PixelFormatAttributesDescribeTheFormat) {
    const int names[] = {WGL_NUMBER_PIXEL_FORMATS_ARB, WGL_COLOR_BITS_ARB, WGL_ALPHA_BITS_ARB,
                         WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB, WGL_DRAW_TO_PBUFFER_ARB,
                         WGL_BIND_TO_TEXTURE_RGBA_ARB, WGL_PIXEL_TYPE_ARB};
    // Matches names position by position, so an attribute added to one array needs its value at
    // the same place in the other.
    const int expected[] = {1, 32, 8, 24, 0, 1, 1, WGL_TYPE_RGBA_ARB};
    constexpr UINT n = sizeof names / sizeof names[0];
    int values[n] = {};
    float floats[n] = {};
    ASSERT_TRUE(wgl.getPixelFormatAttribiv(gl.DC(), 1, 0, n, names, values));
    ASSERT_TRUE(wgl.getPixelFormatAttribfv(gl.DC(), 1, 0, n, names, floats));
    for (UINT i = 0; i < n; ++i) {
        EXPECT_EQ(values[i], expected[i]) << "attribute 0x" << std::hex << names[i];
        EXPECT_EQ(floats[i], static_cast<float>(expected[i])) << "attribute 0x" << std::hex << names[i];
    }
    // The count needs no valid format; everything else does.
    const int count = WGL_NUMBER_PIXEL_FORMATS_ARB;
    int value = 0;
    // Format index 0 is not valid, but the number of formats can be asked for without one. The
    // calls below use format 2, then layer 1, then an unknown attribute, and each must fail.
    EXPECT_TRUE(wgl.getPixelFormatAttribiv(gl.DC(), 0, 0, 1, &count, &value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(wgl.getPixelFormatAttribiv(gl.DC(), 2, 0, n, names, values));
    EXPECT_FALSE(wgl.getPixelFormatAttribiv(gl.DC(), 1, 1, n, names, values)) << "overlay layer";
    const int unknown = 0x7777;
    EXPECT_FALSE(wgl.getPixelFormatAttribiv(gl.DC(), 1, 0, 1, &unknown, &value));
}

TEST_F(SdlWglTest, EveryAdvertisedWglExtensionHasItsEntryPoints) {
    const char* wglExtensions = wgl.getExtensionsString(gl.DC());
    ASSERT_NE(wglExtensions, nullptr);
    // Compares the whole string, so adding, dropping or reordering an extension fails here. A new
    // one also needs a row in the table below, or its entry points go untested.
    EXPECT_STREQ(wglExtensions,
                 "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_ARB_pixel_format "
                 "WGL_ARB_pbuffer WGL_ARB_render_texture WGL_EXT_swap_control");
    // Five slots fit the longest row, WGL_ARB_pbuffer. Shorter rows are filled up with null
    // pointers, which the loop skips.
    const struct {
        const char* extension;
        const char* entryPoints[5];
    } extensions[] = {
        {"WGL_ARB_extensions_string", {"wglGetExtensionsStringARB"}},
        {"WGL_EXT_extensions_string", {"wglGetExtensionsStringEXT"}},
        {"WGL_ARB_pixel_format",
         {"wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribfvARB", "wglChoosePixelFormatARB"}},
        {"WGL_ARB_pbuffer",
         {"wglCreatePbufferARB", "wglGetPbufferDCARB", "wglReleasePbufferDCARB",
          "wglDestroyPbufferARB", "wglQueryPbufferARB"}},
        {"WGL_ARB_render_texture",
         {"wglBindTexImageARB", "wglReleaseTexImageARB", "wglSetPbufferAttribARB"}},
        {"WGL_EXT_swap_control", {"wglSwapIntervalEXT", "wglGetSwapIntervalEXT"}},
    };
    const char* driverString = GetDriverExtensionString();
    ASSERT_NE(driverString, nullptr);
    for (const auto& e : extensions) {
        SCOPED_TRACE(e.extension);
        EXPECT_TRUE(HasWord(wglExtensions, e.extension));
        EXPECT_TRUE(HasWord(driverString, e.extension)) << "missing from the GL string";
        for (const char* name : e.entryPoints) {
            if (name) {
                EXPECT_NE(wglGetProcAddress(name), nullptr) << name;
            }
        }
    }
}

TEST_F(SdlWglTest, ProcAddressesComeFromTheLayerOrTheDriver) {
    // WGL names the layer does not implement get nothing, even though SDL would answer them.
    EXPECT_EQ(wglGetProcAddress("wglMakeContextCurrentARB"), nullptr);
    EXPECT_EQ(wglGetProcAddress("wglAllocateMemoryNV"), nullptr);
    EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
    EXPECT_NE(wglGetProcAddress("glActiveTextureARB"), nullptr);

    // A GL name reaches the driver: call it.
    using ActiveTexture = void (*)(GLenum);
    auto activeTexture = reinterpret_cast<ActiveTexture>(wglGetProcAddress("glActiveTextureARB"));
    // Unit 1 is not the default, so reading it back shows that the call reached the driver. Unit 0
    // is restored afterwards.
    activeTexture(GL_TEXTURE0 + 1);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, static_cast<GLint>(GL_TEXTURE0 + 1));
    activeTexture(GL_TEXTURE0);
}

TEST_F(SdlWglTest, DriverExtensionStringIsGLsFollowedByTheWglNames) {
    const char* driverString = GetDriverExtensionString();
    ASSERT_NE(driverString, nullptr);
    const char* glString = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(glString, nullptr);
    // Compares only as many characters as GL's own string has, so the WGL names may follow it.
    EXPECT_EQ(std::strncmp(driverString, glString, std::strlen(glString)), 0);
    EXPECT_TRUE(HasWord(driverString, "GL_ARB_multitexture"));
    EXPECT_TRUE(HasWord(driverString, "GL_ATI_fragment_shader"));
    // Compares the pointers, not the text: a repeated call must hand back the same buffer.
    EXPECT_EQ(GetDriverExtensionString(), driverString) << "callers keep the pointer";

    wglMakeCurrent(nullptr, nullptr);
    EXPECT_EQ(GetDriverExtensionString(), nullptr);
    // Steps back from the end by the length of the last name, 20 characters, and compares what is
    // left. This reads the earlier pointer after the context was unbound, when a new request
    // already returns null.
    EXPECT_STREQ(driverString + std::strlen(driverString) - std::strlen("WGL_EXT_swap_control"),
                 "WGL_EXT_swap_control") << "still valid with no context current";
    ASSERT_TRUE(gl.MakeCurrent());
}

TEST_F(SdlWglTest, CallsNeedingAContextFailWithoutOne) {
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(GetDriverExtensionString(), nullptr);
    EXPECT_FALSE(wgl.swapInterval(1));
    // The DC is a valid one here, so the swap must fail because no context is current.
    EXPECT_FALSE(SwapBuffers(gl.DC()));
    ASSERT_TRUE(gl.MakeCurrent());
}

TEST_F(SdlWglTest, ForeignHandlesAreRefused) {
    int dummy = 0;
    // The address of a local variable is not null and can be read, so a null check alone would not
    // refuse it. The layer has to recognise the handles it gave out itself.
    const HDC foreignDC = reinterpret_cast<HDC>(&dummy);
    const HGLRC foreignContext = reinterpret_cast<HGLRC>(&dummy);
    const HWND foreignWindow = reinterpret_cast<HWND>(&dummy);
    EXPECT_FALSE(wglMakeCurrent(foreignDC, gl.Context()));
    EXPECT_FALSE(wglMakeCurrent(gl.DC(), foreignContext));
    EXPECT_EQ(wglGetCurrentContext(), gl.Context()) << "a refused make-current changes nothing";
    EXPECT_EQ(wglCreateContext(foreignDC), nullptr);
    EXPECT_FALSE(wglDeleteContext(foreignContext));
    EXPECT_FALSE(wglShareLists(gl.Context(), foreignContext));
    EXPECT_EQ(GetDC(foreignWindow), nullptr);
    // The DC is genuine and only the window is foreign, so the refusal must come from the window.
    EXPECT_EQ(ReleaseDC(foreignWindow, gl.DC()), 0);
    EXPECT_FALSE(SwapBuffers(foreignDC));
    EXPECT_FALSE(SetPixelFormat(foreignDC, 1, nullptr));
    EXPECT_EQ(wgl.createPbuffer(foreignDC, 1, 8, 8, nullptr), nullptr);
}

}  // namespace
