// A small application framework in the shape the shell is written for: an application object
// with an idle-time message loop, and windows with message maps.
//
//   CWinApp    one per process; the framework's main() calls InitInstance, then Run.
//   CWnd       a window: m_hWnd, the window operations the shell calls, message dispatch.
//   CFrameWnd  a top-level frame; Create sends WM_CREATE before it returns, and the object is
//              deleted (PostNcDestroy) when its window is destroyed.
//
// Message maps: a class that handles messages overrides GetMessageMap and returns a table of
// {message, dispatcher} entries plus the base class's map. Messages found in no map get the
// default processing (CWnd::Default). Dispatchers are plain functions, usually captureless
// lambdas written inside the class's GetMessageMap so that they may call its handlers:
//
//   const MessageMap* CMyFrame::GetMessageMap() const {
//       static const MessageMapEntry entries[] = {
//           {WM_CLOSE, [](CWnd& w, const MSG&) -> LRESULT { static_cast<CMyFrame&>(w).OnClose(); return 0; }},
//       };
//       static const MessageMap map = {CFrameWnd::GetThisMessageMap(), entries, std::size(entries)};
//       return &map;
//   }
//
// The framework's main() stores the command line in the application object, calls InitInstance
// and then Run; when InitInstance fails, it exits with ExitInstance's status.
//
// The message loop (CWinApp::Run) takes queued (posted) messages first, then input from the
// backend; when both are empty it calls OnIdle. It ends when a WM_QUIT is taken; destroying the
// main window posts one with exit code 0 unless one is already pending. A termination signal
// (platform/termination.h) sends WM_CLOSE to the main window and makes the exit code
// 128 + the signal number.
#pragma once

#include <cstddef>

#include "platform/win32.h"

class CWnd;

using MessageDispatcher = LRESULT (*)(CWnd& window, const MSG& message);

struct MessageMapEntry {
    UINT message;
    MessageDispatcher dispatch;
};

struct MessageMap {
    const MessageMap* base;  // null for the root
    const MessageMapEntry* entries;
    std::size_t count;
};

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    HWND m_hWnd = nullptr;

    BOOL ShowWindow(int command);
    BOOL SetForegroundWindow();
    CWnd* SetFocus();
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    void ClientToScreen(POINT* point) const;
    // Modal; the text is also written to stderr, so that runs without a display still show it.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Dispatches at once, through the message map.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Destroys the window; for the main window this also ends the message loop. Calls
    // PostNcDestroy last, which may delete the object.
    virtual BOOL DestroyWindow();

    static const MessageMap* GetThisMessageMap();

protected:
    virtual const MessageMap* GetMessageMap() const;
    // Called after the window is gone; nothing for a plain window.
    virtual void PostNcDestroy();
    // Default processing of a message no map handles: WM_CLOSE destroys the window,
    // Alt+F4 (WM_SYSKEYDOWN with VK_F4) posts WM_CLOSE; everything else is ignored.
    LRESULT Default(const MSG& message);

    friend LRESULT DispatchWindowMessage(const MSG& message);
};

class CFrameWnd : public CWnd {
public:
    // Creates the window (hidden unless WS_VISIBLE), running PreCreateWindow and then WM_CREATE
    // before it returns. FALSE when the window could not be made or OnCreate returned -1.
    BOOL Create(const char* className, const char* title, LONG style, const RECT& rect,
                CWnd* parent = nullptr, const char* menuName = nullptr, DWORD exStyle = 0,
                void* context = nullptr);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Base part of creation; 0 on success, -1 to abandon the window.
    int OnCreate(CREATESTRUCT* cs);

    static const MessageMap* GetThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override;
    void PostNcDestroy() override;  // deletes the frame object
};

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    CWnd* m_pMainWnd = nullptr;
    // The command line, as main received it (argv[0] is the program).
    int m_argc = 0;
    char** m_argv = nullptr;

    virtual BOOL InitInstance();
    // The process's exit status when InitInstance fails (1 unless the application sets it).
    virtual int ExitInstance();
    // One idle step; TRUE asks for more idle time, FALSE waits for the next message.
    virtual BOOL OnIdle(LONG count);
    // The message loop; returns the exit code of the WM_QUIT that ended it.
    virtual int Run();
};

// The one application object (registered by the CWinApp constructor), or null.
CWinApp* AfxGetApp();

// Dispatches every pending message (posted ones, then input) without idling. False when a
// WM_QUIT was taken; its exit code goes to *exitCode.
bool DispatchPendingMessages(int* exitCode = nullptr);

// Finds the CWnd of `message.hwnd` and dispatches the message to it; 0 when there is none.
LRESULT DispatchWindowMessage(const MSG& message);
