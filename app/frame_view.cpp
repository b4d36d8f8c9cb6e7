// Where a frame is drawn: the off-screen target of a capture or a benchmark, or the window's
// drawable as it really is. A full screen that did not get the asked-for mode is bigger than the
// picture: the picture keeps its 4:3 shape, as large as fits, centred, with black bars.
#include <algorithm>
#include <cmath>

#include "app/main_frame.h"

CMainFrame::FrameView CMainFrame::CurrentView() const {
    if (m_targetWidth > 0 && m_targetHeight > 0) {
        const bool part = m_targetViewWidth > 0 && m_targetViewHeight > 0;
        const int width = part ? m_targetViewWidth : m_targetWidth;
        const int height = part ? m_targetViewHeight : m_targetHeight;
        const double targetAspect = m_targetAspect > 0.0 ? m_targetAspect : static_cast<double>(width) / height;
        return FrameView{part ? m_targetViewX : 0, part ? m_targetViewY : 0, width, height, targetAspect};
    }
    const double aspect = static_cast<double>(m_width) / static_cast<double>(m_height);
    RECT client{};
    if (!m_hWnd || !GetClientRect(m_hWnd, &client) || client.right <= 0 || client.bottom <= 0) {
        return FrameView{0, 0, m_width, m_height, aspect};
    }
    const int clientWidth = client.right;
    const int clientHeight = client.bottom;
    const double scale = std::min(static_cast<double>(clientWidth) / m_width,
                                  static_cast<double>(clientHeight) / m_height);
    const int width = std::clamp(static_cast<int>(std::lround(m_width * scale)), 1, clientWidth);
    const int height = std::clamp(static_cast<int>(std::lround(m_height * scale)), 1, clientHeight);
    return FrameView{(clientWidth - width) / 2, (clientHeight - height) / 2, width, height, aspect};
}
