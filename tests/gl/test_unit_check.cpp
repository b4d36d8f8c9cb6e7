// The start-up check of texture units: a driver with fewer units than the water pass samples at
// once is refused the way missing extensions are, with a box and exit status 1.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "tests/app/frame_fixture.h"
#include "tests/support/recording_gl.h"

namespace {

using UnitCheckTest = FrameTest;

TEST_F(UnitCheckTest, FewerThanThreeUnitsAreRefused) {
    struct Case {
        const char* what;
        int units;
        bool multitexture;
        bool refused;
    };
    const Case cases[] = {
        {"two units", 2, true, true},
        {"no multitexture at all", 8, false, true},
        {"three units", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        recgl::SetMaxTextureUnits(c.units);
        if (!c.multitexture) {
            std::string extensions = kCompleteGLExtensions;
            extensions.erase(extensions.find("GL_ARB_multitexture "), 20);
            recgl::SetString(GL_EXTENSIONS, extensions.c_str());
        }
        MakeFrame();
        if (!c.refused) {
            EXPECT_TRUE(fake::MessageBoxes().empty());
            EXPECT_NE(frame->m_renderer, nullptr);
            continue;
        }
        ASSERT_EQ(fake::MessageBoxes().size(), 1u);
        const fake::MessageBoxShown& box = fake::MessageBoxes()[0];
        EXPECT_EQ(box.caption, "Not enough texture units");
        const std::string offered = c.multitexture ? "2" : "1";
        EXPECT_NE(box.text.find("needs 3 texture units"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("offer " + offered + "."), std::string::npos) << box.text;
        EXPECT_EQ(frame->m_renderer, nullptr);
        EXPECT_EQ(DispatchPending(), 1);
        frame = nullptr;  // closed by the failed start
    }
}

}  // namespace
