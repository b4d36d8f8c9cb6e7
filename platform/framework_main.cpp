// The program's entry point: the application object registered itself during static
// initialisation; start it and run its message loop.
#include <cstdio>

#include "platform/framework.h"

int main() {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "no application object\n");
        return 1;
    }
    if (!app->InitInstance()) return 1;
    return app->Run();
}
