// The program's entry point: the application object registered itself during static
// initialisation; start it and run its message loop.
#include <cstdio>

#include "platform/framework.h"
#include "platform/termination.h"

int main(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "no application object\n");
        return 1;
    }
    platform::CatchTerminationSignals();
    app->m_argc = argc;
    app->m_argv = argv;
    if (!app->InitInstance()) {
        const int signal = platform::TerminationSignal();
        return signal != 0 ? 128 + signal : app->ExitInstance();
    }
    return app->Run();
}
