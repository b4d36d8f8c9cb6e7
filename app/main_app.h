// CMainApp: the application object. InitInstance makes the one frame window; OnIdle renders
// one frame whenever the message queue is empty and always asks for more idle time.
#pragma once

#include "platform/framework.h"

class CMainApp : public CWinApp {
public:
    CMainApp() : CWinApp(nullptr) {}

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
};
