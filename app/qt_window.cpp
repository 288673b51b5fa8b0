#include "app/qt_window.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "app/window_message.h"

namespace app {

QtWindow::QtWindow(QWidget* pWidget, std::function<void()> onRepaint)
    : m_pWidget(pWidget),
      m_onRepaint(std::move(onRepaint)),
      m_nWidth(pWidget->width()),
      m_nHeight(pWidget->height()) {}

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
        QCoreApplication::postEvent(m_pWidget, new WindowMessageEvent(nMsg, wParam, lParam));
    }
}

void QtWindow::RequestRepaint() {
    if (m_bRepaintPending.exchange(true)) {
        return;
    }
    std::lock_guard lock(m_mutex);
    if (m_pWidget != nullptr) {
        // The call is dropped if the widget goes first; the widget's owner holds this handle.
        QMetaObject::invokeMethod(
            m_pWidget,
            [this] {
                m_bRepaintPending = false;
                m_onRepaint();
            },
            Qt::QueuedConnection);
    }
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
