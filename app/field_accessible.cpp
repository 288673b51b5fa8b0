/*
 * Presents a line of drawn text to assistive technology as a childless, read-only element that
 * takes its window, parent and rectangle from the widget it is drawn in. The widget is held by a
 * QPointer, which turns null when the widget is destroyed, so later queries get empty answers.
 */
#include "app/field_accessible.h"

#include <QAccessible>

namespace app {

CFieldAccessible::CFieldAccessible(QWidget* pWindow, std::function<QString()> line)
    : m_pWindow(pWindow), m_line(std::move(line)) {}

bool CFieldAccessible::isValid() const {
    return !m_pWindow.isNull();
}

QObject* CFieldAccessible::object() const {
    return nullptr;
}

QWindow* CFieldAccessible::window() const {
    return m_pWindow ? m_pWindow->windowHandle() : nullptr;
}

QAccessibleInterface* CFieldAccessible::parent() const {
    return m_pWindow ? QAccessible::queryAccessibleInterface(m_pWindow) : nullptr;
}

QAccessibleInterface* CFieldAccessible::child(int /*nIndex*/) const {
    return nullptr;
}

int CFieldAccessible::childCount() const {
    return 0;
}

int CFieldAccessible::indexOfChild(const QAccessibleInterface* /*pChild*/) const {
    return -1;
}

QAccessibleInterface* CFieldAccessible::childAt(int /*x*/, int /*y*/) const {
    return nullptr;
}

QString CFieldAccessible::text(QAccessible::Text kind) const {
    // The line is fetched afresh at each query, so no copy here can go stale, and m_line is not
    // called once the widget is gone.
    return kind == QAccessible::Name && m_pWindow ? m_line() : QString();
}

void CFieldAccessible::setText(QAccessible::Text /*kind*/, const QString& /*text*/) {}

QRect CFieldAccessible::rect() const {
    if (!m_pWindow) {
        return {};
    }
    // In screen coordinates, as Qt's accessibility interface expects, and covering the whole
    // client area.
    return {m_pWindow->mapToGlobal(QPoint(0, 0)), m_pWindow->size()};
}

QAccessible::Role CFieldAccessible::role() const {
    return QAccessible::StaticText;
}

QAccessible::State CFieldAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    state.focusable = true;
    state.focused = m_pWindow && m_pWindow->hasFocus();
    state.invisible = !m_pWindow || !m_pWindow->isVisible();
    return state;
}

}  // namespace app
