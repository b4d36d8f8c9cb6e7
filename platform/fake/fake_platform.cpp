// The fake backend: every platform function of win32.h, wgl.h and backend.h, recording its
// calls and answering from the test's script. See fake_platform.h.
#include "platform/fake/fake_platform.h"

#include <GL/gl.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/input_queue.h"

// Simulates the window system and WGL in memory: a test sets answers and queues input in one
// shared State, the code under test calls the platform functions, and the test then reads back
// what was recorded. Handles are the addresses of objects that State owns, so they can be compared
// with logged arguments. SwapBuffers acts as the clock for input, since a queued message becomes
// due after a given number of swaps. Reset replaces the whole State, which frees the window,
// contexts and pbuffers, so handles from before it must not be used afterwards.
struct WindowHandle {
    CWnd* owner = nullptr;
    std::string title;
    RECT rect{};
    bool visible = false;
};

// One of the two pointers tells what the DC draws to; wglCreateContext tests pbuffer to decide
// whether the new context shares.
struct DeviceContext {
    WindowHandle* window = nullptr;     // a window's DC, or
    PbufferHandle* pbuffer = nullptr;   // a pbuffer's
    int pixelFormat = 0;
};

struct RenderingContext {
    DeviceContext* createdOn = nullptr;
    // Set only for a context made on a pbuffer's DC; wglShareLists answers from it.
    RenderingContext* sharesWith = nullptr;
};

struct PbufferHandle {
    int width = 0;
    int height = 0;
    int textureTarget = WGL_NO_TEXTURE_ARB;
    // Embedded, so its address is the pbuffer's HDC and stays valid as long as the pbuffer object
    // does.
    DeviceContext dc;
};

namespace fake {
namespace {

struct QueuedInput {
    MSG message;
    // The message is due once the swap count has reached this number; 0 means at once.
    int afterSwaps;
};

// Only the advertised string: wglGetProcAddress hands out the functions in its table whatever this
// says.
constexpr const char* kDefaultWGLExtensions =
    "WGL_ARB_extensions_string WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture";

struct State {
    std::vector<Call> calls;
    std::vector<POINT> cursorPositions;
    std::vector<RECT> windowMoves;
    std::vector<DisplayChange> displayChanges;
    std::vector<MessageBoxShown> messageBoxes;
    int cursorCount = 0;
    // Advanced by each SwapBuffers call and compared with afterSwaps when input is polled.
    int swaps = 0;
    bool warpFails = false;
    bool relativeMouse = false;

    // The first entry doubles as the current mode.
    std::vector<DEVMODE> modes;
    LONG changeResult = DISP_CHANGE_SUCCESSFUL;
    bool windowFails = false;
    bool contextFails = false;
    ProcResolver resolver = nullptr;
    const char* wglExtensions = kDefaultWGLExtensions;

    std::deque<QueuedInput> input;
    platform::InputQueue waiting;  // scripted input that is due, as the message loop sees it

    int clientWidth = 0;  // 0: the window's own size
    int clientHeight = 0;
    bool offscreenFails = false;
    POINT offscreenSize{0, 0};

    std::int64_t qpcFrequency = 1000000000;
    std::int64_t qpc = 0;
    std::int64_t qpcStep = 0;
    std::uint64_t tsc = 0;
    std::uint64_t tscStep = 0;

    // At most one window exists at a time, and its address is the HWND that the other calls
    // compare against.
    std::unique_ptr<WindowHandle> window;
    DeviceContext windowDC;
    // Deleted contexts stay here until Reset, so a later context can't get the same address and be
    // mistaken for an earlier one in the log.
    std::vector<std::unique_ptr<RenderingContext>> contexts;
    // Destroyed pbuffers stay here too, which keeps their handles and embedded DCs valid until
    // Reset.
    std::vector<std::unique_ptr<PbufferHandle>> pbuffers;
    std::vector<int> pixelFormatAttributes;
    std::vector<int> pbufferAttributes;
    HDC currentDC = nullptr;
    HGLRC currentContext = nullptr;
};

// The state is built on first use, so it is ready even for a call made during static
// initialisation.
State& S() {
    static State state;
    return state;
}

template <typename... Args>
void Log(const char* name, Args... args) {
    // Each argument is widened to one integer type so that calls with different signatures fit one
    // record; pointers must go through Handle first.
    S().calls.push_back(Call{name, {static_cast<std::intptr_t>(args)...}});
}

std::intptr_t Handle(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

// --- The WGL extension functions the fake hands out through wglGetProcAddress ---------------

const char* FakeGetExtensionsString(HDC dc) {
    Log("wglGetExtensionsStringARB", Handle(dc));
    return S().wglExtensions;
}

BOOL FakeSwapInterval(int interval) {
    Log("wglSwapIntervalEXT", interval);
    return TRUE;
}

BOOL FakeGetPixelFormatAttribiv(HDC dc, int format, int layer, UINT count, const int* attributes,
                                int* values) {
    Log("wglGetPixelFormatAttribivARB", Handle(dc), format, layer, count);
    // Any format number gets the same answer: 32 for the colour bits and 0 for every other
    // attribute.
    for (UINT i = 0; i < count; ++i) values[i] = attributes[i] == WGL_COLOR_BITS_ARB ? 32 : 0;
    return TRUE;
}

BOOL FakeGetPixelFormatAttribfv(HDC dc, int format, int layer, UINT count, const int* attributes,
                                float* values) {
    Log("wglGetPixelFormatAttribfvARB", Handle(dc), format, layer, count);
    for (UINT i = 0; i < count; ++i) values[i] = attributes[i] == WGL_COLOR_BITS_ARB ? 32.0f : 0.0f;
    return TRUE;
}

// Copies name and value pairs up to the zero name, which is left out: {A, 1, B, 2, 0} gives four
// entries. A null list gives an empty one. Only names are tested for zero, so a value of 0 doesn't
// end the list.
std::vector<int> AttributeList(const int* attributes) {
    std::vector<int> list;
    for (int i = 0; attributes && attributes[i] != 0; i += 2) {
        list.push_back(attributes[i]);
        list.push_back(attributes[i + 1]);
    }
    return list;
}

BOOL FakeChoosePixelFormat(HDC dc, const int* intAttributes, const float* /*floatAttributes*/,
                           UINT maxFormats, int* formats, UINT* numFormats) {
    // Counts pairs, not integers: {A, 1, B, 2, 0} is logged as 2.
    int attributeCount = 0;
    while (intAttributes && intAttributes[2 * attributeCount] != 0) ++attributeCount;
    Log("wglChoosePixelFormatARB", Handle(dc), attributeCount, maxFormats);
    S().pixelFormatAttributes = AttributeList(intAttributes);
    // Format 1 is the only one offered, and SetPixelFormat accepts no other.
    if (maxFormats > 0 && formats) formats[0] = 1;
    // With room for no formats the call still succeeds but reports 0 matches.
    if (numFormats) *numFormats = maxFormats > 0 ? 1 : 0;
    return TRUE;
}

// Returns the value of the first pair with this name, or `otherwise` when the list is null or
// lacks it.
int AttributeValue(const int* attributes, int name, int otherwise) {
    for (int i = 0; attributes && attributes[i] != 0; i += 2) {
        if (attributes[i] == name) return attributes[i + 1];
    }
    return otherwise;
}

HPBUFFERARB FakeCreatePbuffer(HDC dc, int format, int width, int height, const int* attributes) {
    // The texture target is logged as the last argument; the full attribute list is kept
    // separately for LastPbufferAttributes.
    Log("wglCreatePbufferARB", Handle(dc), format, width, height,
        AttributeValue(attributes, WGL_TEXTURE_TARGET_ARB, WGL_NO_TEXTURE_ARB));
    S().pbufferAttributes = AttributeList(attributes);
    auto pbuffer = std::make_unique<PbufferHandle>();
    pbuffer->width = width;
    pbuffer->height = height;
    pbuffer->textureTarget = AttributeValue(attributes, WGL_TEXTURE_TARGET_ARB, WGL_NO_TEXTURE_ARB);
    // The back pointer survives the move below, because moving a unique_ptr leaves the object
    // where it is.
    pbuffer->dc.pbuffer = pbuffer.get();
    S().pbuffers.push_back(std::move(pbuffer));
    return S().pbuffers.back().get();
}

HDC FakeGetPbufferDC(HPBUFFERARB pbuffer) {
    Log("wglGetPbufferDCARB", Handle(pbuffer));
    return pbuffer ? &pbuffer->dc : nullptr;
}

int FakeReleasePbufferDC(HPBUFFERARB pbuffer, HDC dc) {
    Log("wglReleasePbufferDCARB", Handle(pbuffer), Handle(dc));
    return 1;
}

// Only reports success; the object is left in State, so a query on the handle afterwards still
// answers.
BOOL FakeDestroyPbuffer(HPBUFFERARB pbuffer) {
    Log("wglDestroyPbufferARB", Handle(pbuffer));
    return pbuffer ? TRUE : FALSE;
}

BOOL FakeQueryPbuffer(HPBUFFERARB pbuffer, int attribute, int* value) {
    Log("wglQueryPbufferARB", Handle(pbuffer), attribute);
    if (!pbuffer || !value) return FALSE;
    switch (attribute) {
        case WGL_PBUFFER_WIDTH_ARB: *value = pbuffer->width; return TRUE;
        case WGL_PBUFFER_HEIGHT_ARB: *value = pbuffer->height; return TRUE;
        // A pbuffer is never reported as lost.
        case WGL_PBUFFER_LOST_ARB: *value = 0; return TRUE;
        case WGL_TEXTURE_TARGET_ARB: *value = pbuffer->textureTarget; return TRUE;
        // An unknown attribute fails and leaves *value untouched.
        default: return FALSE;
    }
}

BOOL FakeBindTexImage(HPBUFFERARB pbuffer, int buffer) {
    Log("wglBindTexImageARB", Handle(pbuffer), buffer);
    return pbuffer ? TRUE : FALSE;
}

BOOL FakeReleaseTexImage(HPBUFFERARB pbuffer, int buffer) {
    Log("wglReleaseTexImageARB", Handle(pbuffer), buffer);
    return pbuffer ? TRUE : FALSE;
}

BOOL FakeSetPbufferAttrib(HPBUFFERARB pbuffer, const int* attributes) {
    // Logs just the chosen cube map face, or 0 when the list names none.
    Log("wglSetPbufferAttribARB", Handle(pbuffer), AttributeValue(attributes, WGL_CUBE_MAP_FACE_ARB, 0));
    return pbuffer ? TRUE : FALSE;
}

struct NamedProc {
    const char* name;
    PROC proc;
};

// Erases the function's type so that one table can hold them all; the caller must cast back to the
// exact signature before calling.
template <typename F>
PROC AsProc(F f) {
    return reinterpret_cast<PROC>(f);
}

// Searched by exact name in wglGetProcAddress. A function added above can't be reached by the code
// under test until it has an entry here.
const NamedProc kWGLProcs[] = {
    {"wglGetExtensionsStringARB", AsProc(&FakeGetExtensionsString)},
    {"wglSwapIntervalEXT", AsProc(&FakeSwapInterval)},
    {"wglGetPixelFormatAttribivARB", AsProc(&FakeGetPixelFormatAttribiv)},
    {"wglGetPixelFormatAttribfvARB", AsProc(&FakeGetPixelFormatAttribfv)},
    {"wglChoosePixelFormatARB", AsProc(&FakeChoosePixelFormat)},
    {"wglCreatePbufferARB", AsProc(&FakeCreatePbuffer)},
    {"wglGetPbufferDCARB", AsProc(&FakeGetPbufferDC)},
    {"wglReleasePbufferDCARB", AsProc(&FakeReleasePbufferDC)},
    {"wglDestroyPbufferARB", AsProc(&FakeDestroyPbuffer)},
    {"wglQueryPbufferARB", AsProc(&FakeQueryPbuffer)},
    {"wglBindTexImageARB", AsProc(&FakeBindTexImage)},
    {"wglReleaseTexImageARB", AsProc(&FakeReleaseTexImage)},
    {"wglSetPbufferAttribARB", AsProc(&FakeSetPbufferAttrib)},
};

}  // namespace

// --- Test interface -----------------------------------------------------------------------

void Reset() { S() = State{}; }

void SetDisplayModes(const std::vector<DEVMODE>& modes) { S().modes = modes; }
void SetCursorWarpFails(bool fails) { S().warpFails = fails; }
bool RelativeMouseMode() { return S().relativeMouse; }

// dmFields marks the four values as filled in, and the rest of the structure stays zero.
DEVMODE Mode(DWORD width, DWORD height, DWORD bits, DWORD refresh) {
    DEVMODE mode{};
    mode.dmSize = sizeof(DEVMODE);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bits;
    mode.dmDisplayFrequency = refresh;
    return mode;
}

// Applies only to changes that name a mode; restoring the default with a null mode succeeds
// regardless.
void SetChangeDisplayResult(LONG result) { S().changeResult = result; }
// Both values must be positive to take effect; otherwise GetClientRect goes back to the window's
// own size.
void SetClientSize(int width, int height) {
    S().clientWidth = width;
    S().clientHeight = height;
}
void SetOffscreenTargetFails(bool fails) { S().offscreenFails = fails; }
POINT OffscreenTargetSize() { return S().offscreenSize; }
void SetWindowCreationFails(bool fails) { S().windowFails = fails; }
void SetContextCreationFails(bool fails) { S().contextFails = fails; }
void SetProcResolver(ProcResolver resolver) { S().resolver = resolver; }
void SetWGLExtensionString(const char* extensions) {
    // The extension layer keeps the pointer it was given for the whole process: every string
    // handed out stays alive.
    static std::deque<std::string> s_strings;
    // A deque doesn't move its elements when it grows at the end, so earlier c_str() pointers stay
    // valid. It lies outside State, so Reset doesn't free the strings either. Null is treated as
    // an empty string.
    s_strings.emplace_back(extensions ? extensions : "");
    S().wglExtensions = s_strings.back().c_str();
}

// The window handle is left null here and filled in when the message comes due, so input can be
// queued before the window exists.
void QueueInput(UINT message, WPARAM wParam, LPARAM lParam, int afterSwaps) {
    S().input.push_back(QueuedInput{MSG{nullptr, message, wParam, lParam}, afterSwaps});
}

// Packs the key flags into the high word and a repeat count of 1 into the low word. A key going up
// with Alt held sets KF_REPEAT, KF_ALTDOWN and KF_UP, which gives 0xE0000001.
LPARAM KeyFlags(bool repeat, bool alt, bool up) {
    WORD high = 0;
    if (repeat || up) high |= KF_REPEAT;  // a key going up was down before
    if (alt) high |= KF_ALTDOWN;
    if (up) high |= KF_UP;
    return MAKELPARAM(1, high);
}

void QueueKeyDown(UINT key, bool repeat, bool alt, int afterSwaps) {
    // Alt changes both the message and the flags, so a handler can test either one.
    QueueInput(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, KeyFlags(repeat, alt, false), afterSwaps);
}

void QueueKeyUp(UINT key, bool alt, int afterSwaps) {
    QueueInput(alt ? WM_SYSKEYUP : WM_KEYUP, key, KeyFlags(false, alt, true), afterSwaps);
}

void SetPerformanceFrequency(std::int64_t countsPerSecond) { S().qpcFrequency = countsPerSecond; }

// The first read returns `value` itself and the step is added afterwards: value 100 with step 10
// reads 100, 110, 120.
void SetPerformanceCounter(std::int64_t value, std::int64_t stepPerRead) {
    S().qpc = value;
    S().qpcStep = stepPerRead;
}

void SetTimeStamp(std::uint64_t value, std::uint64_t stepPerRead) {
    S().tsc = value;
    S().tscStep = stepPerRead;
}

const std::vector<Call>& Calls() { return S().calls; }

int CountCalls(const char* name) {
    int count = 0;
    // Counts exact name matches, including calls that returned failure, since the fakes log before
    // they check their arguments.
    for (const Call& call : S().calls) count += call.name == name ? 1 : 0;
    return count;
}

int ShowCursorCount() { return S().cursorCount; }
const std::vector<POINT>& CursorPositions() { return S().cursorPositions; }
const std::vector<RECT>& WindowMoves() { return S().windowMoves; }
const std::vector<DisplayChange>& DisplayChanges() { return S().displayChanges; }
const std::vector<MessageBoxShown>& MessageBoxes() { return S().messageBoxes; }
int SwapCount() { return S().swaps; }
const std::vector<int>& LastPixelFormatAttributes() { return S().pixelFormatAttributes; }
const std::vector<int>& LastPbufferAttributes() { return S().pbufferAttributes; }
// Null before the window is created and after it is destroyed.
HWND Window() { return S().window.get(); }
bool WindowVisible() { return S().window && S().window->visible; }
RECT WindowRect() { return S().window ? S().window->rect : RECT{}; }
std::string WindowTitle() { return S().window ? S().window->title : std::string(); }
HGLRC CurrentContext() { return S().currentContext; }

}  // namespace fake

using fake::Handle;
using fake::Log;
using fake::S;

// --- win32.h ------------------------------------------------------------------------------

int ShowCursor(BOOL show) {
    Log("ShowCursor", show);
    // A running count, not a flag: from 0, two hides give -2, and it takes two shows to get back
    // to 0.
    S().cursorCount += show ? 1 : -1;
    return S().cursorCount;
}

BOOL SetCursorPos(int x, int y) {
    Log("SetCursorPos", x, y);
    // A failed warp shows up in the call log but not in CursorPositions.
    if (S().warpFails) return FALSE;
    S().cursorPositions.push_back(POINT{x, y});
    return TRUE;
}

BOOL SetRelativeMouseMode(BOOL enable) {
    Log("SetRelativeMouseMode", enable);
    S().relativeMouse = enable != FALSE;
    return TRUE;
}

BOOL EnumDisplaySettings(const char* device, DWORD modeNum, DEVMODE* mode) {
    Log("EnumDisplaySettings", modeNum);
    if (device || !mode) return FALSE;
    const auto& modes = S().modes;
    // Must come before the range check: ENUM_CURRENT_SETTINGS is the largest DWORD and would be
    // rejected there as an index past the end.
    if (modeNum == ENUM_CURRENT_SETTINGS) {
        if (modes.empty()) return FALSE;
        *mode = modes.front();
        return TRUE;
    }
    // FALSE past the last mode is what ends a caller's enumeration loop.
    if (modeNum >= modes.size()) return FALSE;
    *mode = modes[modeNum];
    return TRUE;
}

LONG ChangeDisplaySettings(DEVMODE* mode, DWORD flags) {
    Log("ChangeDisplaySettings", mode ? 1 : 0, flags);
    // Records the request even when the scripted result is a failure. The mode list isn't touched,
    // so the current mode stays the first entry after a change.
    S().displayChanges.push_back(fake::DisplayChange{mode == nullptr, mode ? *mode : DEVMODE{}, flags});
    return mode ? S().changeResult : DISP_CHANGE_SUCCESSFUL;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    // A null, destroyed or replaced window fails here and leaves *rect as it was.
    if (!hwnd || hwnd != S().window.get() || !rect) return FALSE;
    const RECT& r = hwnd->rect;
    // Lets the client area differ from the size the window was created with or moved to.
    if (S().clientWidth > 0 && S().clientHeight > 0) {
        *rect = RECT{0, 0, S().clientWidth, S().clientHeight};
    } else {
        *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    }
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    Log("GetDC", Handle(hwnd));
    if (!hwnd || hwnd != S().window.get()) return nullptr;
    // One DC serves every call, so a pixel format set through it is still there the next time it
    // is fetched.
    S().windowDC.window = hwnd;
    return &S().windowDC;
}

int ReleaseDC(HWND hwnd, HDC dc) {
    Log("ReleaseDC", Handle(hwnd), Handle(dc));
    return dc ? 1 : 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    Log("ChoosePixelFormat", Handle(dc), descriptor ? descriptor->cColorBits : 0,
        descriptor ? descriptor->cDepthBits : 0);
    // Any descriptor matches format 1; 0 signals failure.
    return dc && descriptor ? 1 : 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* /*descriptor*/) {
    Log("SetPixelFormat", Handle(dc), format);
    // Format 1 is the number that both pixel format choosers hand out.
    if (!dc || format != 1) return FALSE;
    dc->pixelFormat = format;
    return TRUE;
}

BOOL SwapBuffers(HDC dc) {
    Log("SwapBuffers", Handle(dc));
    // Counted even for a null DC, so that call also brings queued input closer.
    ++S().swaps;
    return dc ? TRUE : FALSE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = S().qpcFrequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    // Hands out the current value before advancing it. With a step of 0 the counter stands still
    // until a test sets it again.
    count->QuadPart = S().qpc;
    S().qpc += S().qpcStep;
    return TRUE;
}

std::uint64_t ReadTimeStampCounter() {
    std::uint64_t value = S().tsc;
    S().tsc += S().tscStep;
    return value;
}

// A step of 0 holds the counter at this value, so the driver decides when time passes.
void DriveTimeStampCounter(std::uint64_t value) { fake::SetTimeStamp(value, 0); }

// --- wgl.h --------------------------------------------------------------------------------

HGLRC wglCreateContext(HDC dc) {
    Log("wglCreateContext", Handle(dc));
    // A scripted failure looks the same to the caller as a null DC.
    if (!dc || S().contextFails) return nullptr;
    auto context = std::make_unique<RenderingContext>();
    context->createdOn = dc;
    // As in the real layer: a context for a pbuffer shares with the one current at creation.
    if (dc->pbuffer) context->sharesWith = S().currentContext;
    // The context isn't made current; that takes a separate wglMakeCurrent.
    S().contexts.push_back(std::move(context));
    return S().contexts.back().get();
}

BOOL wglDeleteContext(HGLRC context) {
    Log("wglDeleteContext", Handle(context));
    if (!context) return FALSE;
    // Deleting the current context also clears the current DC, so the two are still either both
    // set or both null.
    if (S().currentContext == context) {
        S().currentContext = nullptr;
        S().currentDC = nullptr;
    }
    return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    Log("wglMakeCurrent", Handle(dc), Handle(context));
    // Both given makes the context current and both null releases it; one without the other is
    // refused and changes nothing.
    if ((dc == nullptr) != (context == nullptr)) return FALSE;
    S().currentDC = dc;
    S().currentContext = context;
    return TRUE;
}

HDC wglGetCurrentDC() { return S().currentDC; }
HGLRC wglGetCurrentContext() { return S().currentContext; }

PROC wglGetProcAddress(const char* name) {
    if (!name) return nullptr;
    // Names starting with "wgl" never reach the test's resolver: one missing from the table yields
    // null. Other names go to the resolver, or yield null if none is set.
    if (std::strncmp(name, "wgl", 3) == 0) {
        for (const auto& entry : fake::kWGLProcs) {
            if (std::strcmp(entry.name, name) == 0) return entry.proc;
        }
        return nullptr;
    }
    return S().resolver ? S().resolver(name) : nullptr;
}

BOOL wglShareLists(HGLRC first, HGLRC second) {
    Log("wglShareLists", Handle(first), Handle(second));
    // The order of the arguments matters: it succeeds only if `second` was created on a pbuffer DC
    // while `first` was current.
    return first && second && second->sharesWith == first ? TRUE : FALSE;
}

BOOL SetOffscreenTarget(HDC dc, int width, int height) {
    Log("SetOffscreenTarget", Handle(dc), width, height);
    // Zero sizes are accepted, and a refused call leaves the last accepted size in place.
    if (!dc || S().offscreenFails || width < 0 || height < 0) return FALSE;
    S().offscreenSize = POINT{width, height};
    return TRUE;
}

const char* GetDriverExtensionString() {
    // Comes from the GL library the program is linked with, not from the string set by
    // SetWGLExtensionString.
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}

// --- backend.h ----------------------------------------------------------------------------

namespace platform {

HWND CreateNativeWindow(CWnd* owner, const CREATESTRUCT& cs) {
    Log("CreateWindow", cs.x, cs.y, cs.cx, cs.cy, cs.style, cs.dwExStyle);
    if (S().windowFails) return nullptr;
    auto window = std::make_unique<WindowHandle>();
    window->owner = owner;
    // Guards the std::string, which must not be built from a null pointer.
    window->title = cs.lpszName ? cs.lpszName : "";
    // Right and bottom are exclusive edges: x 10 with width 640 gives right 650.
    window->rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    // Replaces any earlier window and frees it, so its old handle is no longer valid.
    S().window = std::move(window);
    return S().window.get();
}

void DestroyNativeWindow(HWND window) {
    Log("DestroyWindow", Handle(window));
    // The handle must match the live window, so a null or a second destroy of the same window is
    // logged and otherwise ignored.
    if (window && window == S().window.get()) S().window.reset();
}

CWnd* WindowOwner(HWND window) {
    // Compares before dereferencing, so a stale handle yields null unless a new window has the
    // same address.
    return window && window == S().window.get() ? window->owner : nullptr;
}

void ShowNativeWindow(HWND window, int command) {
    Log("ShowWindow", Handle(window), command);
    // Every command except SW_HIDE counts as showing the window.
    if (window) window->visible = command != SW_HIDE;
}

void RaiseNativeWindow(HWND window) { Log("SetForegroundWindow", Handle(window)); }
void FocusNativeWindow(HWND window) { Log("SetFocus", Handle(window)); }

void MoveNativeWindow(HWND window, int x, int y, int width, int height) {
    Log("MoveWindow", x, y, width, height);
    // Stored as edges, not as a size, because WindowMoves and GetClientRect both work with a RECT.
    RECT rect{x, y, x + width, y + height};
    S().windowMoves.push_back(rect);
    if (window) window->rect = rect;
}

// The window is borderless, so its client area starts at its top left corner: with the window at
// (10, 20), point (5, 5) becomes (15, 25). Both pointers must be non-null.
void NativeClientToScreen(HWND window, POINT* point) {
    point->x += window->rect.left;
    point->y += window->rect.top;
}

// Returns IDOK at once without waiting for anyone, so a test that triggers a box keeps running and
// can inspect it through MessageBoxes.
int ShowMessageBox(HWND window, const char* text, const char* caption, UINT type) {
    Log("MessageBox", Handle(window), type);
    S().messageBoxes.push_back(fake::MessageBoxShown{caption, text, type});
    return IDOK;
}

BOOL PollInputMessage(MSG* message) {
    // Without a window nothing is taken, and scripted input stays queued until one exists.
    if (!S().window) return FALSE;
    // Everything due waits together, under the same coalescing rule as the real backend's.
    auto& input = S().input;
    // Stops at the first message that isn't due, which keeps the queued order: after one with
    // afterSwaps 5, a later one with 0 also waits for the fifth swap.
    while (!input.empty() && input.front().afterSwaps <= S().swaps) {
        MSG due = input.front().message;
        due.hwnd = S().window.get();
        // All due messages are pushed before one is taken, so the queue can coalesce neighbours;
        // the rest stay in `waiting` for the next polls.
        S().waiting.Push(due);
        input.pop_front();
    }
    return S().waiting.Take(message) ? TRUE : FALSE;
}

// Returns at once: input becomes due through swaps, so blocking here would stop the very thread
// that makes them.
void WaitInputMessage() {}

}  // namespace platform
