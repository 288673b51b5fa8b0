/*
 * Answers each query about a drawn part from the window's state at that moment, so nothing needs
 * refreshing when the window moves, hides or loses focus. The window is held through a QPointer:
 * once it is destroyed, the part turns invalid and invisible, with an empty name and rectangle.
 * Parent and child links are set separately, by the constructor and by AddChild, so linking two
 * parts takes both.
 */
#include "app/drawn_accessible.h"

#include <QAccessible>
#include <algorithm>

namespace app {

CDrawnAccessible::CDrawnAccessible(QWidget* pWindow, QAccessible::Role role,
                                   std::function<QString()> name, Focus focus,
                                   QAccessibleInterface* pParent)
    : m_pWindow(pWindow),
      m_role(role),
      m_name(std::move(name)),
      m_focus(focus),
      m_pParent(pParent) {}

void CDrawnAccessible::AddChild(QAccessibleInterface* pChild) {
    // Only the pointer is kept, so a child has to be removed before it is destroyed, or child()
    // would hand out a dangling one.
    m_children.push_back(pChild);
}

void CDrawnAccessible::RemoveChild(QAccessibleInterface* pChild) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), pChild), m_children.end());
}

bool CDrawnAccessible::isValid() const {
    return !m_pWindow.isNull();
}

QObject* CDrawnAccessible::object() const {
    return nullptr;
}

QWindow* CDrawnAccessible::window() const {
    return m_pWindow ? m_pWindow->windowHandle() : nullptr;
}

QAccessibleInterface* CDrawnAccessible::parent() const {
    if (m_pParent != nullptr) {
        return m_pParent;
    }
    return m_pWindow ? QAccessible::queryAccessibleInterface(m_pWindow) : nullptr;
}

QAccessibleInterface* CDrawnAccessible::child(int nIndex) const {
    return nIndex >= 0 && nIndex < childCount() ? m_children[static_cast<std::size_t>(nIndex)]
                                                : nullptr;
}

int CDrawnAccessible::childCount() const {
    return static_cast<int>(m_children.size());
}

int CDrawnAccessible::indexOfChild(const QAccessibleInterface* pChild) const {
    const auto found = std::find(m_children.begin(), m_children.end(), pChild);
    return found == m_children.end() ? -1 : static_cast<int>(found - m_children.begin());
}

QAccessibleInterface* CDrawnAccessible::childAt(int /*x*/, int /*y*/) const {
    return nullptr;
}

QString CDrawnAccessible::text(QAccessible::Text kind) const {
    // The window is checked before m_name runs, so the callback is not called once the window is
    // gone.
    return kind == QAccessible::Name && m_pWindow ? m_name() : QString();
}

void CDrawnAccessible::setText(QAccessible::Text /*kind*/, const QString& /*text*/) {}

QRect CDrawnAccessible::rect() const {
    if (!m_pWindow) {
        return {};
    }
    // The whole window's area in screen coordinates, not just the part's own.
    return {m_pWindow->mapToGlobal(QPoint(0, 0)), m_pWindow->size()};
}

QAccessible::Role CDrawnAccessible::role() const {
    return m_role;
}

QAccessible::State CDrawnAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    if (m_focus == Focus::WithWindow) {
        state.focusable = true;
        state.focused = m_pWindow && m_pWindow->hasFocus();
    }
    state.invisible = !m_pWindow || !m_pWindow->isVisible();
    return state;
}

}  // namespace app
