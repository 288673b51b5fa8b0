/*
 * Carries the game's messages and repaint requests to the widget as queued calls, until Detach
 * clears the pointer that both paths test first.
 */
#include "app/qt_window.h"

#include <QMetaObject>

namespace app {

platform::Size QtWindow::ClientSize() const {
    return {m_size.width(), m_size.height()};
}

bool QtWindow::Exists() const {
    return m_pWidget != nullptr;
}

void QtWindow::Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (m_pWidget != nullptr) {
        QMetaObject::invokeMethod(
            m_pWidget,
            [onMessage = m_onMessage, nMsg, wParam, lParam] { onMessage(nMsg, wParam, lParam); },
            Qt::QueuedConnection);
    }
}

void QtWindow::RequestRepaint() {
    if (m_pWidget == nullptr || m_bRepaintPending) {
        return;
    }
    // Further requests return early until RepaintTaken clears this; a repaint that skipped that
    // call would block every later one.
    m_bRepaintPending = true;
    QMetaObject::invokeMethod(m_pWidget, m_repaint, Qt::QueuedConnection);
}

void QtWindow::RepaintTaken() {
    m_bRepaintPending = false;
}

void QtWindow::SetClientSize(QSize size) {
    m_size = size;
}

void QtWindow::Detach() {
    m_pWidget = nullptr;
}

}  // namespace app
