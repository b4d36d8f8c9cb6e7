// RenderFrame: one frame, run whenever the message queue is idle. For now it steps the clock,
// clears and presents; the room, the water and the overlay are drawn here as they arrive.
#include <GL/gl.h>

#include "app/main_frame.h"

int CMainFrame::s_frameCount = 0;
FrameRateHistory CMainFrame::s_fpsHistory;

BOOL CMainFrame::RenderFrame() {
    const FrameStep step = m_clock.Step(m_cpuFrequency);
    static_cast<void>(step);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return SwapBuffers(m_hDC);
}
