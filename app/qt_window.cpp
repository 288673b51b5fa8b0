/*
 * Carries messages and repaint requests from other threads to the widget. Size queries read
 * atomics and never touch the widget. Post and RequestRepaint hold m_mutex from the null check
 * until the event is queued, so Detach cannot return while either still uses the pointer.
 */
#include "app/qt_window.h"

#include <QCoreApplication>

#include "app/handoff.h"
#include "app/window_message.h"

namespace app {

QtWindow::QtWindow(QWidget* pWidget)
    : m_pWidget(pWidget), m_nWidth(pWidget->width()), m_nHeight(pWidget->height()) {}

platform::Size QtWindow::ClientSize() const {
    return {m_nWidth, m_nHeight};
}

bool QtWindow::Exists() const {
    std::lock_guard lock(m_mutex);
    return m_pWidget != nullptr;
}

void QtWindow::Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    std::lock_guard lock(m_mutex);
    if (m_pWidget != nullptr) {
        auto* pEvent = new WindowMessageEvent(nMsg, wParam, lParam);
        HandOver(pEvent);
        QCoreApplication::postEvent(m_pWidget, pEvent);
    }
}

void QtWindow::RequestRepaint() {
    // Only the call that turns the flag from false to true emits; later ones return without
    // locking until RepaintTaken clears it.
    if (m_bRepaintPending.exchange(true)) {
        return;
    }
    std::lock_guard lock(m_mutex);
    if (m_pWidget != nullptr) {
        // The call is dropped if the widget goes first.
        emit m_repaintRelay.Requested();
    }
}

void QtWindow::RepaintTaken() {
    m_bRepaintPending = false;
}

void QtWindow::SetClientSize(QSize size) {
    m_nWidth = size.width();
    m_nHeight = size.height();
}

void QtWindow::Detach() {
    std::lock_guard lock(m_mutex);
    m_pWidget = nullptr;
}

}  // namespace app
