// The framework's common part: the message queue, dispatch through message maps, window
// creation and destruction, and the idle-time message loop. Backend-neutral: native windows and
// input come through platform/backend.h.
#include "platform/framework.h"

#include <cstdio>
#include <deque>

#include "platform/backend.h"
#include "platform/termination.h"

namespace {

CWinApp* s_app = nullptr;
std::deque<MSG> s_postedMessages;
bool s_quitPending = false;
int s_quitCode = 0;

// Posted messages first, then a pending quit, then input.
bool TakeNextMessage(MSG* message) {
    if (!s_postedMessages.empty()) {
        *message = s_postedMessages.front();
        s_postedMessages.pop_front();
        return true;
    }
    if (s_quitPending) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s_quitCode), 0};
        s_quitPending = false;
        return true;
    }
    return platform::PollInputMessage(message) != FALSE;
}

}  // namespace

// --- Message queue ------------------------------------------------------------------------

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    s_postedMessages.push_back(MSG{hwnd, message, wParam, lParam});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    if (s_quitPending) return;
    s_quitPending = true;
    s_quitCode = exitCode;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

bool DispatchPendingMessages(int* exitCode) {
    MSG message;
    while (TakeNextMessage(&message)) {
        if (message.message == WM_QUIT) {
            if (exitCode) *exitCode = static_cast<int>(message.wParam);
            return false;
        }
        DispatchWindowMessage(message);
    }
    return true;
}

LRESULT DispatchWindowMessage(const MSG& message) {
    CWnd* window = platform::WindowOwner(message.hwnd);
    if (!window) return 0;
    for (const MessageMap* map = window->GetMessageMap(); map; map = map->base) {
        for (std::size_t i = 0; i < map->count; ++i) {
            if (map->entries[i].message == message.message) {
                return map->entries[i].dispatch(*window, message);
            }
        }
    }
    return window->Default(message);
}

// --- CWnd ---------------------------------------------------------------------------------

CWnd::~CWnd() {
    if (m_hWnd) platform::DestroyNativeWindow(m_hWnd);
}

BOOL CWnd::ShowWindow(int command) {
    if (!m_hWnd) return FALSE;
    platform::ShowNativeWindow(m_hWnd, command);
    return TRUE;
}

BOOL CWnd::SetForegroundWindow() {
    if (!m_hWnd) return FALSE;
    platform::RaiseNativeWindow(m_hWnd);
    return TRUE;
}

CWnd* CWnd::SetFocus() {
    if (m_hWnd) platform::FocusNativeWindow(m_hWnd);
    return nullptr;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL /*repaint*/) {
    if (m_hWnd) platform::MoveNativeWindow(m_hWnd, x, y, width, height);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CWnd::ClientToScreen(POINT* point) const {
    if (m_hWnd && point) platform::NativeClientToScreen(m_hWnd, point);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    const char* title = caption ? caption : "Error";
    std::fprintf(stderr, "%s\n\n%s\n", title, text ? text : "");
    std::fflush(stderr);
    return platform::ShowMessageBox(m_hWnd, text ? text : "", title, type);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchWindowMessage(MSG{m_hWnd, message, wParam, lParam});
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    HWND window = m_hWnd;
    m_hWnd = nullptr;
    platform::DestroyNativeWindow(window);
    // Messages still queued for the window have nobody to go to.
    for (auto it = s_postedMessages.begin(); it != s_postedMessages.end();) {
        it = (it->hwnd == window) ? s_postedMessages.erase(it) : it + 1;
    }
    if (s_app && s_app->m_pMainWnd == this) {
        s_app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    PostNcDestroy();
    return TRUE;
}

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMap map = {nullptr, nullptr, 0};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

void CWnd::PostNcDestroy() {}

LRESULT CWnd::Default(const MSG& message) {
    if (message.message == WM_CLOSE) {
        DestroyWindow();
    } else if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) {
        PostMessage(WM_CLOSE);
    }
    return 0;
}

// --- CFrameWnd ----------------------------------------------------------------------------

BOOL CFrameWnd::Create(const char* className, const char* title, LONG style, const RECT& rect,
                       CWnd* parent, const char* /*menuName*/, DWORD exStyle, void* context) {
    CREATESTRUCT cs{};
    cs.lpCreateParams = context;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = style;
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (!PreCreateWindow(cs)) return FALSE;

    m_hWnd = platform::CreateNativeWindow(this, cs);
    if (!m_hWnd) return FALSE;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        HWND window = m_hWnd;
        m_hWnd = nullptr;
        platform::DestroyNativeWindow(window);
        return FALSE;
    }
    if (cs.style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The framework's frame class draws a sunken client edge by default.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCT* /*cs*/) { return m_hWnd ? 0 : -1; }

const MessageMap* CFrameWnd::GetThisMessageMap() {
    static const MessageMap map = {CWnd::GetThisMessageMap(), nullptr, 0};
    return &map;
}

const MessageMap* CFrameWnd::GetMessageMap() const { return GetThisMessageMap(); }

void CFrameWnd::PostNcDestroy() { delete this; }

// --- CWinApp ------------------------------------------------------------------------------

CWinApp::CWinApp(const char* /*appName*/) { s_app = this; }

CWinApp::~CWinApp() {
    if (s_app == this) s_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 1; }

BOOL CWinApp::OnIdle(LONG /*count*/) { return FALSE; }

int CWinApp::Run() {
    bool closeSent = false;
    for (LONG idleCount = 0;; ++idleCount) {
        // A termination signal closes the main window as WM_CLOSE does, once; the exit status
        // then says which signal ended the program.
        const int signal = platform::TerminationSignal();
        if (signal != 0 && !closeSent) {
            closeSent = true;
            if (m_pMainWnd) {
                m_pMainWnd->SendMessage(WM_CLOSE);
            } else {
                PostQuitMessage(0);
            }
        }
        int exitCode = 0;
        if (!DispatchPendingMessages(&exitCode)) return signal != 0 ? 128 + signal : exitCode;
        if (!OnIdle(idleCount)) {
            platform::WaitInputMessage();
            idleCount = -1;
        }
    }
}

CWinApp* AfxGetApp() { return s_app; }
