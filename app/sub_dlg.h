#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <optional>

namespace game {
class CGameField;
}

namespace app {

// The on-screen keypad beside the main window, in a dialog frame with no caption: ten digits and
// BackSpace feed the same key codes into the game as the keyboard, "×" hides it, and a press on its
// background drags the main window, which takes the keypad and the status line along.
class CSubDlg final : public QDialog {
    Q_OBJECT

  public:
    CSubDlg();

    // Makes the window, owned by pParent, hidden.
    void Create(QWidget* pParent);
    void DestroyWindow();
    [[nodiscard]] bool IsWindow() const { return m_bCreated; }
    // The keys the keypad handles itself while it has the keyboard: Escape hides it, and Space,
    // and Enter on a button the keyboard chose, press the button that has the focus. The game's
    // other keys go on to the game, Enter on a clicked button included.
    [[nodiscard]] bool KeepsKey(const QKeyEvent& event) const;

    QWidget* m_hMainWnd = nullptr;
    game::CGameField* m_pGame = nullptr;

  protected:
    void showEvent(QShowEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    // Notes how each button came by the focus.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

  private:
    void OnInitDialog();
    // The window inside its dialog frame: the panel and the buttons.
    [[nodiscard]] QRect ClientRect() const;
    void OnKey(unsigned nKey);
    void OnHideKeypad();
    // Hands the drag of the main window to the window system; false where it has no such move.
    bool StartSystemMove();

    bool m_bCreated = false;
    // The button that has the focus came by it from the keyboard or from assistive technology,
    // not from a click or from the window's activation.
    bool m_bFocusChosen = false;
    QImage m_panel;  // the bevelled panel at the window's size, drawn once per size
    // The left button went down on the background, at m_pressAt, and no drag has started yet.
    bool m_bPressed = false;
    QPoint m_pressAt;
    std::optional<QPoint> m_pressOnServer;  // the same place in the X server's pixels, on X11
    // A drag by hand, where the window system does not move windows for us.
    bool m_bDragging = false;
    QPoint m_dragOffset;
};

}  // namespace app
