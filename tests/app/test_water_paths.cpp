// The water's two fragment paths: which one start-up picks, how the box names them, and what the
// ARB path sends to GL.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "app/main_frame.h"
#include "gl/extensions.h"
#include "scene/water_program_arb.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

using WaterPathTest = FrameTest;

// Every required extension except the fragment shaders.
const std::string kBase =
    "GL_ARB_multitexture GL_ARB_texture_env_crossbar GL_ARB_texture_env_dot3 GL_EXT_texture3D "
    "GL_EXT_texture_edge_clamp GL_SGIS_generate_mipmap WGL_EXT_extensions_string";

// Both headings have to match the box's text to the letter, since the two helpers below find their
// lists by them.
const char* const kSupportedHeading = "The following required OpenGL extensions are supported:\n\n";
const char* const kMissingHeading = "aren't supported by the graphic card and driver you're using:\n\n";

// The part of the box under the supported heading, and the part under the missing one.
std::string Supported(const std::string& box) {
    // Needs a box that has both headings, as one from a failed check has. A search that fails
    // gives npos, and adding the heading's length to that would wrap round to a wrong start.
    const std::size_t start = box.find(kSupportedHeading) + std::string(kSupportedHeading).size();
    // The cut falls on the blank line's newline, so the last name in the list keeps its own
    // newline and can be compared like the others.
    return box.substr(start, box.find("\nToo bad") - start);
}
std::string Missing(const std::string& box) {
    const std::size_t start = box.find(kMissingHeading) + std::string(kMissingHeading).size();
    return box.substr(start, box.find("\nThis application") - start);
}

TEST_F(WaterPathTest, EitherFragmentExtensionPassesTheCheckAndTheBoxNamesWhatIsThere) {
    struct Case {
        const char* shaders;
        const char* supportedLine;  // under the supported heading, or null
        const char* missingLine;    // under the missing heading, or null
    };
    // With both extensions present only the ATI one is named. With neither, the missing line names
    // the two together, as either would do.
    const Case cases[] = {
        {"GL_ATI_fragment_shader GL_ARB_fragment_program", "GL_ATI_fragment_shader\n", nullptr},
        {"GL_ATI_fragment_shader", "GL_ATI_fragment_shader\n", nullptr},
        {"GL_ARB_fragment_program", "GL_ARB_fragment_program\n", nullptr},
        {"", nullptr, "GL_ATI_fragment_shader/GL_ARB_fragment_program\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shaders);
        std::string box;
        recgl::SetString(GL_EXTENSIONS, (kBase + " " + c.shaders).c_str());
        // The order matters: new string, reset, init, then check, so that each row is judged by
        // its own extensions and not by those of the row before.
        ResetExtensionsForTesting();
        InitExtensions(nullptr);
        // The check passes exactly when the row expects no missing line, so only the last row
        // fails here.
        EXPECT_EQ(CheckRequiredExtensions(box), c.missingLine == nullptr);

        // Without the mipmap extension the box always shows: the shader line sits in one list.
        recgl::SetString(GL_EXTENSIONS, (kBase.substr(0, kBase.find("GL_SGIS")) + "WGL_EXT_extensions_string " +
                                         c.shaders).c_str());
        ResetExtensionsForTesting();
        InitExtensions(nullptr);
        // Stops the test if no box text is due, because the two helpers need both headings.
        ASSERT_FALSE(CheckRequiredExtensions(box));
        const std::string supported = Supported(box);
        const std::string missing = Missing(box);
        // A result of 0 means that the list starts with this line: the shader entry comes first,
        // and without one the list starts at dot3.
        EXPECT_EQ(supported.rfind(c.supportedLine ? c.supportedLine : "GL_ARB_texture_env_dot3\n", 0), 0u) << box;
        // Compared whole, so nothing else may be reported missing, and the shader line comes
        // before the mipmap line.
        EXPECT_EQ(missing, std::string(c.missingLine ? c.missingLine : "") + "GL_SGIS_generate_mipmap\n") << box;
        EXPECT_EQ(box.find("GL_ARB_fragment_program\nGL_ATI"), std::string::npos);
    }
}

TEST_F(WaterPathTest, WithoutTheATIExtensionTheWaterIsTheARBProgram) {
    recgl::SetString(GL_EXTENSIONS, (kBase + " GL_ARB_fragment_program").c_str());
    MakeFrame();
    ASSERT_NE(frame->m_renderer, nullptr);
    EXPECT_EQ(recgl::Count("glGenFragmentShadersATI"), 0);

    const auto loads = recgl::CallsTo("glProgramStringARB");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].args[0], GL_FRAGMENT_PROGRAM_ARB);
    EXPECT_EQ(loads[0].args[1], GL_PROGRAM_FORMAT_ASCII_ARB);
    // The string is built from the recorded bytes with their length, so an extra or missing byte
    // at the end would also fail.
    EXPECT_EQ(std::string(loads[0].data.begin(), loads[0].data.end()), kWaterProgramARB);

    // One frame: the program is on for the water's strips only.
    const std::size_t mark = recgl::Mark();
    frame->RenderFrame();
    // Follows the enable state through the recorded calls in order, so each glBegin is judged by
    // the state in force when it was made.
    bool on = false;
    int stripsWithProgram = 0;
    int otherDrawsWithProgram = 0;
    for (const recgl::Call& call : recgl::CallsSince(mark)) {
        if (call.name == "glEnable" && call.args[0] == GL_FRAGMENT_PROGRAM_ARB) on = true;
        if (call.name == "glDisable" && call.args[0] == GL_FRAGMENT_PROGRAM_ARB) on = false;
        if (call.name == "glEnable") {
            EXPECT_NE(call.args[0], GL_FRAGMENT_SHADER_ATI);
        }
        if (call.name != "glBegin") continue;
        if (on && call.args[0] == GL_TRIANGLE_STRIP) ++stripsWithProgram;
        if (on && call.args[0] != GL_TRIANGLE_STRIP) ++otherDrawsWithProgram;
    }
    EXPECT_EQ(stripsWithProgram, 32);
    EXPECT_EQ(otherDrawsWithProgram, 0);
    // The program must be off when the frame ends, or the next frame's first draws would run
    // through it.
    EXPECT_FALSE(on);
}

TEST_F(WaterPathTest, WithTheATIExtensionNothingOfTheARBPathRuns) {
    // Both extensions are offered, so this shows that the ATI path is preferred and not merely the
    // only choice.
    recgl::SetString(GL_EXTENSIONS, (kBase + " GL_ATI_fragment_shader GL_ARB_fragment_program").c_str());
    MakeFrame();
    frame->RenderFrame();
    EXPECT_EQ(recgl::Count("glGenFragmentShadersATI"), 1);
    for (const char* name : {"glGenProgramsARB", "glBindProgramARB", "glProgramStringARB"}) {
        EXPECT_EQ(recgl::Count(name), 0) << name;
    }
}

TEST_F(WaterPathTest, AProgramTheDriverRefusesIsNamedOnStderr) {
    recgl::SetString(GL_EXTENSIONS, (kBase + " GL_ARB_fragment_program").c_str());
    // GL reports an error position of -1 for a program it accepted, so 42 stands for a refusal at
    // that character.
    recgl::SetInteger(GL_PROGRAM_ERROR_POSITION_ARB, {42});
    recgl::SetString(GL_PROGRAM_ERROR_STRING_ARB, "line 3: unexpected token");
    // The capture has to begin before the frame is made, because the program is loaded, and the
    // message printed, during start-up.
    testing::internal::CaptureStderr();
    MakeFrame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("refused the water's fragment program at character 42: line 3: unexpected token"),
              std::string::npos)
        << err;
    EXPECT_NE(frame->m_renderer, nullptr);  // the demo still runs, without a water picture
}

}  // namespace
