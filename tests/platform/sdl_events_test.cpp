// SDL events → window messages, without any video: the table the message handlers rely on.
#include "platform/sdl2/sdl_events.h"

#include <gtest/gtest.h>

namespace {

// A made-up handle with no window behind it. The first test compares it with m.hwnd, which shows
// that the handle passed in is the one the message carries.
HWND const kWindow = reinterpret_cast<HWND>(0x1234);

// The pressed or released state follows from the type, so a row cannot contradict itself. The
// modifier mask is separate from the key: a row for pressing Left Alt has to pass KMOD_LALT
// itself, and one for releasing it passes nothing.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Motion(Sint32 x, Sint32 y, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    // This is a mask of held buttons such as SDL_BUTTON_LMASK, unlike Button(), which takes a
    // single button's index such as SDL_BUTTON_LEFT.
    e.motion.state = buttons;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, Sint32 x, Sint32 y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Window(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    return e;
}

SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// The low word is the repeat count, fixed at 1, and the KF_ flags go in the high word. KF_UP |
// KF_REPEAT is 0xC000, which gives 0xC0000001. No scan code is put in, so the rows expect those
// bits to be zero.
LPARAM KeyFlags(DWORD high) { return static_cast<LPARAM>(1u | (high << 16)); }

// One input event and the message fields it must produce. The window is left out because each row
// is translated for kWindow.
struct Case {
    const char* name;
    SDL_Event event;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST(SdlTranslateEvent, MapsEventsToWindowMessages) {
    // The Alt rows hold the least obvious rules. Releasing Alt carries no modifier any more, yet
    // it must still give WM_SYSKEYUP with KF_ALTDOWN, so the modifier mask alone cannot decide.
    // Return released after Alt has the same empty mask and must be a plain WM_KEYUP. Releases
    // also expect KF_REPEAT, because the key was down before.
    const Case cases[] = {
        {"arrow down", Key(SDL_KEYDOWN, SDLK_UP), WM_KEYDOWN, VK_UP, KeyFlags(0)},
        {"arrow up: released and previously down", Key(SDL_KEYUP, SDLK_LEFT), WM_KEYUP, VK_LEFT,
         KeyFlags(KF_UP | KF_REPEAT)},
        {"auto-repeat", Key(SDL_KEYDOWN, SDLK_RIGHT, KMOD_NONE, 1), WM_KEYDOWN, VK_RIGHT,
         KeyFlags(KF_REPEAT)},
        {"right shift", Key(SDL_KEYDOWN, SDLK_RSHIFT, KMOD_RSHIFT), WM_KEYDOWN, VK_SHIFT, KeyFlags(0)},
        {"left ctrl", Key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL), WM_KEYDOWN, VK_CONTROL, KeyFlags(0)},
        {"shift does not make a system key", Key(SDL_KEYDOWN, SDLK_UP, KMOD_LSHIFT), WM_KEYDOWN,
         VK_UP, KeyFlags(0)},
        {"letter d is 'D'", Key(SDL_KEYDOWN, SDLK_d), WM_KEYDOWN, 0x44, KeyFlags(0)},
        {"letter t is 'T'", Key(SDL_KEYDOWN, SDLK_t), WM_KEYDOWN, 0x54, KeyFlags(0)},
        {"digit", Key(SDL_KEYDOWN, SDLK_7), WM_KEYDOWN, '7', KeyFlags(0)},
        {"space", Key(SDL_KEYDOWN, SDLK_SPACE), WM_KEYDOWN, VK_SPACE, KeyFlags(0)},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), WM_KEYDOWN, VK_ESCAPE, KeyFlags(0)},
        {"Alt itself", Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), WM_SYSKEYDOWN, VK_MENU,
         KeyFlags(KF_ALTDOWN)},
        {"Alt+Return", Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), WM_SYSKEYDOWN, VK_RETURN,
         KeyFlags(KF_ALTDOWN)},
        {"Alt+Return held", Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT, 1), WM_SYSKEYDOWN, VK_RETURN,
         KeyFlags(KF_ALTDOWN | KF_REPEAT)},
        {"key released while Alt held", Key(SDL_KEYUP, SDLK_UP, KMOD_LALT), WM_SYSKEYUP, VK_UP,
         KeyFlags(KF_ALTDOWN | KF_UP | KF_REPEAT)},
        {"Alt released (modifier already gone)", Key(SDL_KEYUP, SDLK_LALT), WM_SYSKEYUP, VK_MENU,
         KeyFlags(KF_ALTDOWN | KF_UP | KF_REPEAT)},
        {"Return released after Alt", Key(SDL_KEYUP, SDLK_RETURN), WM_KEYUP, VK_RETURN,
         KeyFlags(KF_UP | KF_REPEAT)},
        {"Alt+F4", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), WM_SYSKEYDOWN, VK_F4, KeyFlags(KF_ALTDOWN)},
        {"motion", Motion(300, 200, 0), WM_MOUSEMOVE, 0, MAKELPARAM(300, 200)},
        {"motion with the left button held", Motion(5, 7, SDL_BUTTON_LMASK), WM_MOUSEMOVE,
         MK_LBUTTON, MAKELPARAM(5, 7)},
        {"motion with another button held", Motion(5, 7, SDL_BUTTON_RMASK), WM_MOUSEMOVE, 0,
         MAKELPARAM(5, 7)},
        {"left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), WM_LBUTTONDOWN,
         MK_LBUTTON, MAKELPARAM(10, 20)},
        {"left release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21), WM_LBUTTONUP, 0,
         MAKELPARAM(11, 21)},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), WM_KILLFOCUS, 0, 0},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), WM_SETFOCUS, 0, 0},
        {"window closed", Window(SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0, 0},
        {"quit request", Quit(), WM_CLOSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh message for each row keeps values from the row before from passing as this row's
        // result.
        MSG m{};
        // Stops the test at the first event that is not translated, since the fields below would
        // then mean nothing. The field checks use EXPECT, so one bad row reports all its wrong
        // fields.
        ASSERT_TRUE(sdl2::TranslateEvent(c.event, kWindow, &m));
        EXPECT_EQ(m.hwnd, kWindow);
        EXPECT_EQ(m.message, c.message);
        EXPECT_EQ(m.wParam, c.wParam);
        EXPECT_EQ(m.lParam, c.lParam);
    }
}

TEST(SdlTranslateEvent, DropsEventsWithoutAMessage) {
    // Built by hand because none of the helpers makes a text event.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    const struct {
        const char* name;
        SDL_Event event;
    } cases[] = {
        {"key without a virtual key", Key(SDL_KEYDOWN, SDLK_CAPSLOCK)},
        {"right button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)},
        {"window moved", Window(SDL_WINDOWEVENT_MOVED)},
        {"text input", text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The values are markers in the order hwnd, message, wParam, lParam. A translator that
        // returned false but had already written the message would replace 0xBEEF and be caught
        // below.
        MSG m{kWindow, 0xBEEF, 1, 2};
        EXPECT_FALSE(sdl2::TranslateEvent(c.event, kWindow, &m));
        EXPECT_EQ(m.message, 0xBEEFu);  // left as it was
    }
}

}  // namespace
