// The lit surfaces on real GL (Mesa llvmpipe through SDL's offscreen driver). The colour pass
// relies on the GL_LEQUAL depth test letting it through wherever the lighting passes drew the
// same quad, so every pass must give every pixel the same depth. Each view below showed rows of
// pixels where the colour pass came out deeper and was rejected (black stripes on the walls).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <vector>

#include "app/main_frame.h"
#include "gl/renderer.h"
#include "scene/passes.h"

namespace {

struct View {
    const char* name;
    float x, y, z, pitch, yaw;
    bool mirrored;  // the reflection's transform: mirrored in y = 0, back faces culled
};

const View kViews[] = {
    {"start view", 384, 257, -383, 30, -48, false},
    {"start view mirrored", 384, 257, -383, 30, -48, true},
    {"under the water", 200, -70, -300, -5, -30, false},
    {"grazing", -450, 12, -450, 4, 45, false},
};

class SurfacesGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        CMainFrame::s_frameCount = 0;
        CMainFrame::s_fpsHistory = FrameRateHistory{};
        frame = new CMainFrame;
        ASSERT_NE(frame->m_renderer, nullptr) << "no GL context or a missing extension";
        ASSERT_GE(frame->m_woodTexture, 0) << "the textures were not found beside the program";
        frame->RenderFrame();  // the lights and every render target in their first-frame state
    }

    void TearDown() override {
        if (frame) frame->SendMessage(WM_CLOSE);
        DispatchPendingMessages();
    }

    void SetView(const View& view) {
        glViewport(0, 0, frame->m_width, frame->m_height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(75.0, static_cast<double>(frame->m_width) / frame->m_height, 0.01, 2000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(view.pitch, 1, 0, 0);
        glRotatef(view.yaw, 0, 1, 0);
        glScalef(1, 1, -1);
        glTranslatef(-view.x, -view.y, -view.z);
        if (view.mirrored) glScalef(1, -1, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glCullFace(view.mirrored ? GL_BACK : GL_FRONT);
        glEnable(GL_CULL_FACE);
    }

    std::vector<GLuint> ReadDepth() {
        std::vector<GLuint> depth(static_cast<std::size_t>(frame->m_width) * frame->m_height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frame->m_width, frame->m_height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth.data());
        return depth;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(SurfacesGLTest, TheColourPassHasTheLightingPassesDepthEverywhere) {
    for (const View& view : kViews) {
        const bool upper = view.y > 0;
        const int first = upper ? 0 : 17;
        const int end = upper ? 17 : frame->m_quads.Count();
        SetView(view);

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene::DrawLightingPasses(*frame->m_renderer, frame->m_quads, first, end, frame->m_lights,
                                  frame->m_lightVolume);
        const std::vector<GLuint> lighting = ReadDepth();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene::DrawBasePass(*frame->m_renderer, frame->m_quads, first, end, view.y < 0, frame->m_whiteTexture);
        const std::vector<GLuint> base = ReadDepth();
        glDisable(GL_CULL_FACE);

        int covered = 0, rejected = 0, different = 0;
        for (std::size_t i = 0; i < base.size(); ++i) {
            if (lighting[i] == 0xffffffffu) continue;  // nothing drawn there
            ++covered;
            if (base[i] > lighting[i]) ++rejected;
            if (base[i] != lighting[i]) ++different;
        }
        EXPECT_GT(covered, frame->m_width * frame->m_height / 4) << view.name;
        EXPECT_EQ(rejected, 0) << view.name << ": pixels the colour pass would not reach";
        EXPECT_EQ(different, 0) << view.name << ": pixels of another depth";
    }
}

}  // namespace
