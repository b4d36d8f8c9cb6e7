// CMainApp: the application object. InitInstance reads the command line and makes the one
// frame window; OnIdle renders one frame whenever the message queue is empty and always asks
// for more idle time.
#pragma once

#include <memory>

#include "app/run_modes.h"
#include "platform/framework.h"

class CMainApp : public CWinApp {
public:
    CMainApp() : CWinApp(nullptr) {}

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override { return m_exitStatus; }

private:
    std::unique_ptr<FrameDriver> m_driver;  // how frames are driven (demo, capture, benchmark)
    int m_exitStatus = 1;                   // when InitInstance fails
};
