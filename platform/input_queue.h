// Input messages waiting for the message loop, as both backends keep them.
//
// Mouse motion follows the rule of the system the shell is written for: motion does not pile up.
// A WM_MOUSEMOVE arriving while the newest waiting message is a WM_MOUSEMOVE replaces that one
// (the latest position and button state win), so a burst of motion between two frames reaches the
// application as one message. A motion after some other message (a click, a key) is kept apart:
// a drag's last move before the button goes up, or the point of a click, is never lost.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/win32.h"

namespace platform {

class InputQueue {
public:
    void Push(const MSG& message);
    // The oldest waiting message; false when none waits.
    bool Take(MSG* message);
    bool Empty() const { return m_messages.empty(); }
    std::size_t Size() const { return m_messages.size(); }
    void Clear() { m_messages.clear(); }

private:
    std::deque<MSG> m_messages;
};

}  // namespace platform
