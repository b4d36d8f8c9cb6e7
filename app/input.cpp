// The input handlers of the frame window. Keys only record what is held (the frame reads the
// flags); the mouse turns the camera at once; Esc, Alt+Enter, clicks, drags and focus loss switch
// between full screen, windowed mouse look and a free cursor.
//
// The cursor is hidden exactly while mouse look is on (m_mouseCaptured).
#include "app/display_mode.h"
#include "app/main_frame.h"

void CMainFrame::OnKeyDown(UINT key, UINT /*repeatCount*/, UINT /*flags*/) {
    m_keys[key & 0xFF] = true;
    switch (key) {
        case VK_ESCAPE:
            if (m_fullScreen || !m_mouseCaptured) {
                PostMessage(WM_CLOSE, 0, 0);
            } else {
                ShowCursor(TRUE);
                m_mouseCaptured = false;
                if (m_relativeMouse) SetRelativeMouseMode(FALSE);
            }
            break;
        case VK_SPACE:
            m_showFps = !m_showFps;
            break;
        case 0x44:  // D
            m_showRenderTextures = !m_showRenderTextures;
            break;
        case VK_F12:  // a screenshot of the next frame
            m_shotRequested = true;
            break;
        case 0x54:  // T: the per-pass times, where the driver can measure them
            if (PassTimers::Available()) m_showPassTimes = !m_showPassTimes;
            break;
        default:
            break;
    }
}

void CMainFrame::CentreCursor() {
    // Mouse look measures motion from the centre: the cursor must be there before the first
    // motion counts, or that motion turns the camera by wherever the cursor happened to be.
    // Where the pointer cannot be warped, mouse look takes relative motion instead.
    if (!m_relativeMouse && !SetCursorPos(m_centerX, m_centerY)) m_relativeMouse = true;
    if (m_relativeMouse) SetRelativeMouseMode(TRUE);
}

void CMainFrame::UseRelativeMouse() {
    m_relativeMouse = true;
    if (m_mouseCaptured) SetRelativeMouseMode(TRUE);
}

void CMainFrame::TurnCamera(int dx, int dy) {
    const float sign = m_invertMouse ? -1.0f : 1.0f;
    m_cameraPitch += sign * static_cast<float>(dy) * m_mouseSensitivity;
    m_cameraYaw += static_cast<float>(dx) * m_mouseSensitivity;
    if (m_onLook) m_onLook(dx, dy);
}

void CMainFrame::OnRelativeMouseMove(int dx, int dy) {
    if (m_mouseCaptured && m_relativeMouse) TurnCamera(dx, dy);
}

void CMainFrame::OnKeyUp(UINT key, UINT /*repeatCount*/, UINT /*flags*/) { m_keys[key & 0xFF] = false; }

void CMainFrame::LeaveFullScreen() {
    ChangeDisplaySettings(nullptr, 0);
    m_centerX = (m_windowRect.left + m_windowRect.right) / 2;
    m_centerY = (m_windowRect.top + m_windowRect.bottom) / 2;
    MoveWindow(m_windowRect, TRUE);
    m_fullScreen = false;
}

void CMainFrame::OnSysKeyDown(UINT key, UINT /*repeatCount*/, UINT flags) {
    // Alt held, and the key was up before: one switch per press, none per auto-repeat.
    if ((flags & (KF_ALTDOWN | KF_REPEAT)) != KF_ALTDOWN || key != VK_RETURN) return;
    if (m_fullScreen) {
        LeaveFullScreen();  // mouse look stays on, about the window's centre
        if (m_mouseCaptured) CentreCursor();
        return;
    }
    m_centerX = m_width / 2;
    m_centerY = m_height / 2;
    MoveWindow(0, 0, m_width, m_height, TRUE);
    SetDisplayMode(m_width, m_height, m_bitsPerPixel, m_refreshRate);
    if (!m_mouseCaptured) {
        m_mouseCaptured = true;
        ShowCursor(FALSE);
    }
    CentreCursor();
    m_fullScreen = true;
}

void CMainFrame::OnKillFocus(CWnd* /*newWindow*/) {
    if (!m_fullScreen) return;
    LeaveFullScreen();
    m_mouseCaptured = false;
    ShowCursor(TRUE);
    if (m_relativeMouse) SetRelativeMouseMode(FALSE);
}

void CMainFrame::OnLButtonDown(UINT /*flags*/, POINT point) {
    m_dragStart = point;
    m_windowDragged = false;
    m_dragging = true;
}

void CMainFrame::OnLButtonUp(UINT /*flags*/, POINT /*point*/) {
    if (!m_mouseCaptured && !m_windowDragged) {
        m_mouseCaptured = true;
        ShowCursor(FALSE);
        CentreCursor();
    }
    m_dragging = false;
}

void CMainFrame::OnMouseMove(UINT /*flags*/, POINT point) {
    if (m_mouseCaptured) {
        if (m_relativeMouse) return;  // positions mean nothing there: WM_INPUT turns the camera
        ClientToScreen(&point);
        TurnCamera(point.x - m_centerX, point.y - m_centerY);
        // The move back to the centre makes a message of its own, with no offset, which must not
        // move the cursor again. The toggle marks every second message as that one; but a warp
        // to where the cursor already is makes no message, and the layer merges a warp's
        // message with motion that follows it, so the toggle alone falls out of step and motion
        // gets counted twice. The cursor goes back whenever the message is off the centre,
        // which is the same on the toggle's own pattern (offset, none, offset).
        // Angles are neither limited nor wrapped.
        s_recentreToggle = !s_recentreToggle;
        if ((point.x != m_centerX || point.y != m_centerY) && !SetCursorPos(m_centerX, m_centerY)) {
            UseRelativeMouse();  // the warp stopped working: relative motion from now on
        }
    } else if (m_dragging) {
        // The window follows the cursor, so the press point stays under it in client space.
        OffsetRect(&m_windowRect, point.x - m_dragStart.x, point.y - m_dragStart.y);
        m_centerX = (m_windowRect.left + m_windowRect.right) / 2;
        m_centerY = (m_windowRect.top + m_windowRect.bottom) / 2;
        MoveWindow(m_windowRect, TRUE);
        m_windowDragged = true;
    }
}
