#include "platform/input_queue.h"

namespace platform {

void InputQueue::Push(const MSG& message) {
    if (message.message == WM_MOUSEMOVE && !m_messages.empty() &&
        m_messages.back().message == WM_MOUSEMOVE && m_messages.back().hwnd == message.hwnd) {
        m_messages.back() = message;
        return;
    }
    m_messages.push_back(message);
}

bool InputQueue::Take(MSG* message) {
    if (m_messages.empty() || !message) return false;
    *message = m_messages.front();
    m_messages.pop_front();
    return true;
}

}  // namespace platform
