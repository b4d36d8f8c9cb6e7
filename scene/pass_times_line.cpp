// The overlay line of per-pass times (T): the last second's milliseconds per frame of each pass,
// in small glyphs under the frame-rate counter.
#include <GL/gl.h>

#include <string>

#include "app/main_frame.h"
#include "gl/renderer.h"

void CMainFrame::DrawPassTimes() {
    const std::string text = m_passTimesText.empty() ? PassTimesText(m_passTimers.LastSecond()) : m_passTimesText;
    glColor3f(1, 1, 1);
    m_renderer->texture[0] = m_fontTexture;
    m_renderer->SetBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_renderer->Apply();
    DrawOverlayText(text.c_str(), 0.02f, 0.06f, 0.013f, 0.025f);
}
