#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

namespace app {

// The keyboard filter that the main window, the status window and the keypad share. It keeps
// the process's table of held keys up to date from every key press and release, lets go of all
// keys when the program loses the keyboard, and swallows the presses of the four paddle keys
// (Left, Right, A, D) in the three windows: those keys act only through the game loop's polling.
class KeyFilter final : public QObject {
    Q_OBJECT

  public:
    explicit KeyFilter(QObject* pParent = nullptr);

    // The windows whose paddle-key presses are swallowed, with everything inside them.
    void AddWindow(QWidget* pWindow);

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    [[nodiscard]] bool IsOurs(const QObject* pWatched) const;

    std::vector<QPointer<QWidget>> m_windows;
    // The code each physical key was last pressed with, by its scan code: a release lets go of
    // that code even if a modifier or NumLock changed what the key means meanwhile.
    std::map<quint32, unsigned> m_pressedAs;
};

// True for the virtual-key codes of the four paddle keys.
bool IsPaddleKey(unsigned nVirtualKey);

}  // namespace app
