#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace app {

// The field that the main window draws, for assistive technology: static text that reads the
// question line as it is drawn ("7 ＋ 5 = 1"), empty while no block is selected. It has no widget
// of its own; the main window's accessible object holds it as its child.
class CFieldAccessible final : public QAccessibleInterface {
  public:
    CFieldAccessible(QWidget* pWindow, std::function<QString()> line);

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
    std::function<QString()> m_line;
};

}  // namespace app
