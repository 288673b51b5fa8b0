#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace app {

// Something a window draws that has no widget of its own, for assistive technology: the field's
// question line, the status line drawn over it, an announcement. It reads as its role and as the
// name it is given when asked. Its parent is the window's accessible object or another part,
// which must outlive it; Qt's cache of accessible objects owns it.
class CDrawnAccessible final : public QAccessibleInterface {
  public:
    // Whether the part has the keyboard focus whenever its window has it.
    enum class Focus { WithWindow, Never };

    CDrawnAccessible(QWidget* pWindow, QAccessible::Role role, std::function<QString()> name,
                     Focus focus, QAccessibleInterface* pParent = nullptr);

    void AddChild(QAccessibleInterface* pChild);
    void RemoveChild(QAccessibleInterface* pChild);

    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject* object() const override;
    [[nodiscard]] QWindow* window() const override;
    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] QAccessibleInterface* child(int nIndex) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* pChild) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;

  private:
    QPointer<QWidget> m_pWindow;
    QAccessible::Role m_role;
    std::function<QString()> m_name;
    Focus m_focus;
    QAccessibleInterface* m_pParent;  // null: the window's own accessible object
    std::vector<QAccessibleInterface*> m_children;
};

}  // namespace app
