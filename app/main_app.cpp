#include "app/main_app.h"

#include "app/frame_log.h"
#include "app/main_frame.h"
#include "gl/renderer.h"

BOOL CMainApp::InitInstance() {
    auto* frame = new CMainFrame;  // its constructor creates the window; OnCreate has run
    if (!frame->m_hWnd) {
        // No window (no display, or creation abandoned): nothing to run. Undo the mode switch
        // the constructor may have made.
        if (frame->m_fullScreen) ChangeDisplaySettings(nullptr, 0);
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    FrameLog::Start();
    return TRUE;
}

BOOL CMainApp::OnIdle(LONG /*count*/) {
    auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
    if (frame && frame->m_renderer) {
        frame->RenderFrame();
        FrameLog::FrameRendered();
    }
    return TRUE;
}
