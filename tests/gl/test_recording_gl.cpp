// The recording GL's model must behave like GL where other tests rely on it: per-unit state,
// unbinding on delete, the bytes an upload reads, and the errors misuse raises.
#include "tests/support/recording_gl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The cast to the requested pointer type is unchecked, so Pointer must match the real signature of
// the named function. A name the recording GL does not know gives null, which passes through the
// cast unchanged and would crash only when called.
template <typename Pointer>
Pointer Proc(const char* name) {
    return reinterpret_cast<Pointer>(recgl::GetProcAddress(name));
}

class RecordingGL : public ::testing::Test {
protected:
    // The recording GL is global state shared by every test in the process. Resetting on both
    // sides means a test starts clean whatever ran before it, and leaves no unit limit, missing
    // entry point or pending error behind for the next.
    void SetUp() override { recgl::Reset(); }
    void TearDown() override { recgl::Reset(); }
    // Looked up while the fixture is constructed, which GoogleTest does before SetUp. It would be
    // null if an earlier test had left this entry point marked missing, so it depends on the Reset
    // in TearDown.
    PFNGLACTIVETEXTUREARBPROC activeTexture = Proc<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB");
};

// glDrawArrays is logged, then the vertices it reads as immediate-mode calls: per vertex the
// coordinates of each unit whose array is on, the colour, the position; strides are honoured and
// arrays switched off are not read.
TEST_F(RecordingGL, DrawArraysLogsTheVerticesItReads) {
    // This call goes through a looked-up pointer, so a null must stop the test here rather than
    // crash at the first use.
    const auto clientActive = Proc<PFNGLCLIENTACTIVETEXTUREARBPROC>("glClientActiveTextureARB");
    ASSERT_NE(clientActive, nullptr);
    // Interleaved: x, y, z, then a spare float.
    const GLfloat positions[] = {0, 0, 0, -1, 1, 2, 3, -1, 4, 5, 6, -1};
    const GLfloat colours[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1, 1};
    const GLfloat wave[] = {0, 0, 0.25f, 0.5f, 0.75f, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    // The stride is 16 bytes, so vertex 1 starts at float 4 and reads 1, 2, 3. Were the stride
    // ignored, it would start at float 3 and read -1, 1, 2, which makes the spare value visible in
    // the log.
    glVertexPointer(3, GL_FLOAT, 4 * sizeof(GLfloat), positions);
    glEnableClientState(GL_COLOR_ARRAY);
    // Stride 0 means tightly packed, not that every vertex reads the same place: vertex 1's colour
    // starts at float 4, which is 0.5.
    glColorPointer(4, GL_FLOAT, 0, colours);
    // The coordinate pointer and its enable apply to the client-active unit, so the unit has to be
    // chosen before both.
    clientActive(GL_TEXTURE2_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, wave);
    // Back on unit 0 before drawing, so the draw must find the array through the unit that owns it
    // and not through the current selection.
    clientActive(GL_TEXTURE0_ARB);

    std::size_t mark = recgl::Mark();
    // First is 1 and count is 2, so vertices 1 and 2 are read and vertex 0 is skipped. That is why
    // the first coordinates expected are 0.25, 0.5 and the first position 1, 2, 3.
    glDrawArrays(GL_TRIANGLE_STRIP, 1, 2);
    const std::vector<std::string> expected = {
        "glDrawArrays", "glBegin", "glMultiTexCoord2fARB", "glColor4f", "glVertex3f",
        "glMultiTexCoord2fARB", "glColor4f", "glVertex3f", "glEnd"};
    EXPECT_EQ(recgl::NamesSince(mark), expected);
    const auto calls = recgl::CallsSince(mark);
    EXPECT_EQ(calls[1].args, (std::vector<double>{GL_TRIANGLE_STRIP}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{GL_TEXTURE2_ARB, 0.25, 0.5}));
    // The log holds doubles widened from floats. 0.6f widened is not the double 0.6, so the
    // expected values keep their f suffix; 0.25 and 0.5 are exact in both types and need none.
    EXPECT_EQ(calls[3].args, (std::vector<double>{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(calls[4].args, (std::vector<double>{1, 2, 3}));
    // Each vertex takes three entries after glDrawArrays and glBegin, so the second position is at
    // 2 + 3 + 2 = 7.
    EXPECT_EQ(calls[7].args, (std::vector<double>{4, 5, 6}));

    // The coordinate array belongs to unit 2: switching it off there leaves colour and position.
    clientActive(GL_TEXTURE2_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    mark = recgl::Mark();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 1);
    EXPECT_EQ(recgl::NamesSince(mark),
              (std::vector<std::string>{"glDrawArrays", "glBegin", "glColor4f", "glVertex3f", "glEnd"}));
    // Without the vertex array nothing is drawn.
    glDisableClientState(GL_VERTEX_ARRAY);
    mark = recgl::Mark();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    EXPECT_EQ(recgl::NamesSince(mark), (std::vector<std::string>{"glDrawArrays"}));
    EXPECT_EQ(recgl::PendingError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RecordingGL, TextureUnitsKeepTheirOwnState) {
    // Everything bound or enabled from here lands on unit 1, except the blend switch, which has no
    // unit. The second half of the test looks at the same state from unit 0.
    activeTexture(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, 5);
    // The 2D and 3D targets are separate binding points of one unit, so this must not displace
    // texture 5.
    glBindTexture(GL_TEXTURE_3D, 6);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    EXPECT_EQ(recgl::ActiveUnit(), 1);
    EXPECT_EQ(recgl::Bound(1, GL_TEXTURE_2D), 5u);
    EXPECT_EQ(recgl::Bound(1, GL_TEXTURE_3D), 6u);
    EXPECT_TRUE(recgl::UnitEnabled(1, GL_TEXTURE_2D));
    EXPECT_TRUE(recgl::UnitEnabled(1, GL_TEXTURE_GEN_S));
    EXPECT_EQ(recgl::EnvMode(1), GL_REPLACE);
    GLint value[4] = {};
    // The GL queries must agree with the recgl accessors, since code that reads state back through
    // GL sees only these.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, value);
    EXPECT_EQ(value[0], 5);
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, value);
    EXPECT_EQ(value[0], static_cast<GLint>(GL_TEXTURE1_ARB));

    activeTexture(GL_TEXTURE0_ARB);
    EXPECT_EQ(recgl::Bound(0, GL_TEXTURE_2D), 0u);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));  // not per unit
    // Modulate is GL's initial environment mode, so unit 0 still having it shows that the replace
    // mode went to unit 1 alone.
    EXPECT_EQ(recgl::EnvMode(0), GL_MODULATE);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, value);
    EXPECT_EQ(value[0], 0);
}

TEST_F(RecordingGL, CombinerParametersAreKeptPerUnitWithGLDefaults) {
    // Read before anything is set: the model has to answer with GL's initial values, not with
    // zero, for a parameter nobody has sent.
    EXPECT_EQ(recgl::TexEnv(1, GL_SOURCE0_RGB_ARB), GL_TEXTURE);
    EXPECT_EQ(recgl::TexEnv(1, GL_OPERAND2_RGB_ARB), GL_SRC_ALPHA);
    EXPECT_EQ(recgl::TexEnv(1, GL_RGB_SCALE_ARB), 1);
    activeTexture(GL_TEXTURE1_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE2_ARB);
    // Same call but a different first argument. If the model looked only at the parameter name,
    // the 2 would turn up among unit 1's environment values, and the last check expects 0.
    glTexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 2);  // not the environment
    EXPECT_EQ(recgl::TexEnv(1, GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
    EXPECT_EQ(recgl::EnvMode(1), GL_COMBINE_ARB);
    EXPECT_EQ(recgl::TexEnv(1, GL_SOURCE0_RGB_ARB), GL_TEXTURE2_ARB);
    EXPECT_EQ(recgl::TexEnv(0, GL_SOURCE0_RGB_ARB), GL_TEXTURE);
    EXPECT_EQ(recgl::TexEnv(1, GL_TEXTURE_LOD_BIAS), 0);
}

TEST_F(RecordingGL, BlendFactorsAndEquation) {
    // The plain call sets the colour and alpha factors together, so the alpha fields must follow
    // it too.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    recgl::BlendState blend = recgl::Blend();
    EXPECT_EQ(blend.srcAlpha, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(blend.dstAlpha, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));

    // The arguments are source and destination for RGB, then source and destination for alpha.
    // Only the third differs from the rest, so a model that copied the RGB factors to alpha would
    // report GL_ONE for srcAlpha instead of GL_ZERO.
    Proc<PFNGLBLENDFUNCSEPARATEEXTPROC>("glBlendFuncSeparateEXT")(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    Proc<PFNGLBLENDEQUATIONEXTPROC>("glBlendEquationEXT")(GL_FUNC_REVERSE_SUBTRACT_EXT);
    blend = recgl::Blend();
    EXPECT_EQ(blend.srcRGB, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(blend.srcAlpha, static_cast<GLenum>(GL_ZERO));
    EXPECT_EQ(blend.equation, static_cast<GLenum>(GL_FUNC_REVERSE_SUBTRACT_EXT));
}

TEST_F(RecordingGL, DeletingATextureUnbindsItOnEveryUnit) {
    GLuint names[2] = {};
    glGenTextures(2, names);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    activeTexture(GL_TEXTURE2_ARB);
    // The same texture is now on units 0 and 2 with unit 2 active. Unit 0 can only be cleared by a
    // delete that walks all units.
    glBindTexture(GL_TEXTURE_2D, names[0]);
    glBindTexture(GL_TEXTURE_CUBE_MAP, names[1]);

    // The count is 1, so only names[0] goes; the cube map on unit 2 has to survive.
    glDeleteTextures(1, names);
    EXPECT_FALSE(recgl::TextureExists(names[0]));
    EXPECT_EQ(recgl::Bound(0, GL_TEXTURE_2D), 0u);
    EXPECT_EQ(recgl::Bound(2, GL_TEXTURE_2D), 0u);
    EXPECT_EQ(recgl::Bound(2, GL_TEXTURE_CUBE_MAP), names[1]);
}

TEST_F(RecordingGL, TextureNamesIncreaseUnlessReuseIsAsked) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glDeleteTextures(1, &name);
    glGenTextures(1, &name);
    // Name 1 is free again but is not handed out, so a stale name kept after a delete cannot pass
    // for a new texture.
    EXPECT_EQ(name, 2u);

    recgl::SetReuseTextureNames(true);
    // Now 1 and 2 are both free, and the lower one is returned. This is the mode for tests that
    // need a recycled name.
    glDeleteTextures(1, &name);
    glGenTextures(1, &name);
    EXPECT_EQ(name, 1u);  // the lowest free name comes back
}

TEST_F(RecordingGL, UploadsCopyTheBytesGLReads) {
    struct Case {
        GLsizei width, height;
        GLenum format, type;
        GLint alignment;
        std::size_t bytes;
    };
    // Byte counts follow from row size and alignment. With alignment 1 a row of three RGB pixels
    // is 9 bytes, so two rows are 18. A 5_6_5 pixel is 2 bytes however many components the format
    // has, so a row of two is 4 and three rows are 12. Two RGBA float pixels are 2 * 4 * 4 = 32.
    const Case cases[] = {
        {3, 2, GL_RGB, GL_UNSIGNED_BYTE, 4, 12 + 9},  // rows padded to 4, the last row not
        {3, 2, GL_RGB, GL_UNSIGNED_BYTE, 1, 18},
        {2, 2, GL_RGBA, GL_UNSIGNED_BYTE, 4, 16},
        {5, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, 4, 5},
        {2, 3, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 4, 4 + 4 + 4},
        {2, 1, GL_RGBA, GL_FLOAT, 4, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " alignment " << c.alignment);
        std::vector<unsigned char> pixels(c.bytes);  // exactly what GL reads: ASan sees any more
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The largest buffer is 32 bytes, so the values stop at 31 * 7 = 217 and never repeat
            // within a buffer. A shifted or reordered copy therefore cannot compare equal.
            pixels[i] = static_cast<unsigned char>(i * 7);
        }
        // Alignment is lasting state that the upload reads when it is called, so each case sets
        // its own, even where it is GL's default of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.width, c.height, 0, c.format, c.type,
                     pixels.data());
        EXPECT_EQ(recgl::Calls().back().data, pixels);
    }

    // A null pointer only reserves storage. The model must log no data instead of reading the 64
    // bytes this size would otherwise need.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_TRUE(recgl::Calls().back().data.empty());

    const unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // For compressed data the length is the imageSize argument, here 8 for one 4x4 DXT1 block;
    // width, format and alignment do not enter into it.
    Proc<PFNGLCOMPRESSEDTEXIMAGE2DARBPROC>("glCompressedTexImage2DARB")(
        GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 4, 0, 8, block);
    EXPECT_EQ(recgl::Calls().back().data, std::vector<unsigned char>(block, block + 8));
}

TEST_F(RecordingGL, LogsArgumentsInOrderWithArraysExpanded) {
    glClear(GL_COLOR_BUFFER_BIT);
    // Taken after the first glClear, so that call stays out of the marked queries but still counts
    // in the total of 2 below.
    const std::size_t mark = recgl::Mark();
    const GLfloat color[4] = {0.25f, 0.5f, 0.75f, 1};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    const GLuint names[2] = {7, 9};
    glDeleteTextures(2, names);
    GLfloat matrix[16] = {};
    matrix[15] = 3;
    glLoadMatrixf(matrix);
    glClear(GL_DEPTH_BUFFER_BIT);

    EXPECT_EQ(recgl::NamesSince(mark),
              (std::vector<std::string>{"glTexEnvfv", "glDeleteTextures", "glLoadMatrixf",
                                        "glClear"}));
    const std::vector<recgl::Call> calls = recgl::CallsSince(mark);
    EXPECT_EQ(calls[0].args,
              (std::vector<double>{GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 0.25, 0.5, 0.75, 1}));
    // The count comes first and as many names as it says follow, so the length of the argument
    // list depends on the call.
    EXPECT_EQ(calls[1].args, (std::vector<double>{2, 7, 9}));
    ASSERT_EQ(calls[2].args.size(), 16u);
    EXPECT_EQ(calls[2].args[15], 3);
    EXPECT_EQ(recgl::Count("glClear"), 2);
    ASSERT_EQ(recgl::CallsTo("glClear", mark).size(), 1u);
    EXPECT_EQ(recgl::CallsTo("glClear", mark)[0].args, (std::vector<double>{GL_DEPTH_BUFFER_BIT}));
}

TEST_F(RecordingGL, MisuseRaisesTheErrorGLWould) {
    struct Case {
        const char* what;
        std::function<void()> misuse;
        GLenum error;
    };
    const Case cases[] = {
        {"unit past the limit", [] {
             // With 4 units the valid ones are 0 to 3, so GL_TEXTURE4_ARB is the first past the
             // end. The lambdas capture nothing, which is why they look the function up instead of
             // using the fixture's pointer.
             recgl::SetMaxTextureUnits(4);
             Proc<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB")(GL_TEXTURE4_ARB);
         }, GL_INVALID_ENUM},
        {"pop with nothing pushed", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
        {"end without begin", [] { glEnd(); }, GL_INVALID_OPERATION},
        {"begin inside begin", [] { glBegin(GL_QUADS); glBegin(GL_QUADS); }, GL_INVALID_OPERATION},
        {"a 2D texture bound as 3D", [] {
             glBindTexture(GL_TEXTURE_2D, 3);
             glBindTexture(GL_TEXTURE_3D, 3);
         }, GL_INVALID_OPERATION},
        {"the first error is kept", [] {
             recgl::RaiseError(GL_INVALID_VALUE);
             glEnd();
         }, GL_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases leave state behind, such as the lowered unit limit or a glBegin still open, that
        // would change the outcome of the next one.
        recgl::Reset();
        c.misuse();
        EXPECT_EQ(glGetError(), c.error);
        // Reading an error clears it, so a second read finds nothing. It also shows that the glEnd
        // error in the last case was dropped, not queued behind the first.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    recgl::Reset();
    // The Reset just above also undid the limit, so it is set again.
    recgl::SetMaxTextureUnits(4);
    activeTexture(GL_TEXTURE4_ARB);
    EXPECT_EQ(recgl::ActiveUnit(), 0) << "a rejected unit is not selected";
}

TEST_F(RecordingGL, MatrixStacksCountPushesPerMode) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushMatrix();
    glPopMatrix();
    // The depth counts the matrix the stack starts with: one push gives 1 + 1 = 2, and two pushes
    // with one pop give 1 + 2 - 1 = 2.
    EXPECT_EQ(recgl::MatrixDepth(GL_PROJECTION), 2);
    EXPECT_EQ(recgl::MatrixDepth(GL_MODELVIEW), 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RecordingGL, StringsStayValidAfterTheyChange) {
    recgl::SetString(GL_EXTENSIONS, "GL_EXT_bgra");
    const GLubyte* first = glGetString(GL_EXTENSIONS);
    // Both the replacement and the Reset must leave the text behind the first pointer alone,
    // because callers may hold on to what glGetString returned.
    recgl::SetString(GL_EXTENSIONS, "GL_EXT_abgr GL_EXT_texture3D");
    recgl::Reset();
    EXPECT_STREQ(reinterpret_cast<const char*>(first), "GL_EXT_bgra");  // ASan: no use after free
    EXPECT_STREQ(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "");
    recgl::SetString(GL_RENDERER, nullptr);
    EXPECT_EQ(glGetString(GL_RENDERER), nullptr);
}

TEST_F(RecordingGL, ProcAddressesGiveStubsPlaceholdersOrNull) {
    activeTexture(GL_TEXTURE3_ARB);
    // The fixture's pointer led to a stub that logs, which is what sets modelled functions apart
    // from the placeholders below.
    EXPECT_EQ(recgl::Count("glActiveTextureARB"), 1);

    const PROC triangles = recgl::GetProcAddress("glPNTrianglesiATI");
    EXPECT_NE(triangles, nullptr);
    // Placeholders differ by name, so a test can tell which entry point was stored where.
    EXPECT_NE(triangles, recgl::GetProcAddress("glPNTrianglesfATI"));
    // The call runs in a child process, so its abort does not end the test. The death message has
    // to contain the function's name.
    EXPECT_DEATH(triangles(), "glPNTrianglesiATI");

    EXPECT_EQ(recgl::GetProcAddress("glTotallyBogusFunction"), nullptr);
    EXPECT_EQ(recgl::GetProcAddress("wglBindTexImageARB"), nullptr);  // the fake's to answer
    recgl::SetMissingProc("glActiveTextureARB");
    EXPECT_EQ(recgl::GetProcAddress("glActiveTextureARB"), nullptr);
    recgl::Reset();
    EXPECT_NE(recgl::GetProcAddress("glActiveTextureARB"), nullptr);
}

}  // namespace
