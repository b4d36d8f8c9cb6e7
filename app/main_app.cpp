#include "app/main_app.h"

#include <cstdio>
#include <string>

#include "app/frame_log.h"
#include "app/main_frame.h"
#include "gl/renderer.h"

BOOL CMainApp::InitInstance() {
    LARGE_INTEGER startedAt;
    QueryPerformanceCounter(&startedAt);
    RunOptions options;
    std::string error;
    if (!ParseRunOptions(m_argc, m_argv, options, error)) {
        std::fprintf(stderr, "waterroom: %s\n%s", error.c_str(), RunOptionsUsage());
        m_exitStatus = 2;
        return FALSE;
    }
    if (options.help) {
        std::fputs(RunOptionsUsage(), stdout);
        m_exitStatus = 0;
        return FALSE;
    }

    auto* frame = new CMainFrame;  // its constructor creates the window; OnCreate has run
    if (!frame->m_hWnd) {
        // No window (no display, or creation abandoned): nothing to run. Undo the mode switch
        // the constructor may have made.
        if (frame->m_fullScreen) ChangeDisplaySettings(nullptr, 0);
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    m_driver = std::make_unique<FrameDriver>(options, startedAt.QuadPart);
    if (frame->m_renderer && !m_driver->Prepare(*frame)) {
        frame->PostMessage(WM_CLOSE, 0, 0);
        PostQuitMessage(1);
    }
    FrameLog::Start();
    return TRUE;
}

BOOL CMainApp::OnIdle(LONG /*count*/) {
    auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
    if (frame && frame->m_renderer) {
        m_driver->Step(*frame);
        FrameLog::FrameRendered(*frame);
    }
    return TRUE;
}
