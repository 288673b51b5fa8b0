#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "app/game_key.h"

class QKeyEvent;

namespace app {

// The keyboard of the game's windows: the main window, the status window and the keypad share
// it. It sees every key event of the program first and turns it into a game action once. It
// keeps the process's table of held keys up to date from every press and release, and lets go
// of all keys when the program loses the keyboard. A press typed into one of the windows is
// taken there: the steering keys act only through the game loop's polling, the keys a window
// keeps for itself go on to it, and the game's other keys go to the game, whichever of its
// windows has the keyboard.
class KeyFilter final : public QObject {
    Q_OBJECT

  public:
    // Where the game's keys go.
    using GameKeyHandler = std::function<void(const GameKey&)>;
    // Whether a window keeps a key press for its own handling.
    using KeepsKey = std::function<bool(const QKeyEvent&)>;

    explicit KeyFilter(GameKeyHandler onGameKey, QObject* pParent = nullptr);

    // A window of the game, with everything inside it.
    void AddWindow(QWidget* pWindow, KeepsKey keeps = {});

  protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    struct Window {
        QPointer<QWidget> pWindow;
        KeepsKey keeps;
    };
    [[nodiscard]] const Window* WindowOf(const QObject* pWatched) const;
    // Takes a press: true if it goes no further.
    bool OnPress(const QObject* pWatched, const QKeyEvent& event);
    void OnRelease(const QKeyEvent& event);

    GameKeyHandler m_onGameKey;
    std::vector<Window> m_windows;
    // The code each physical key was last pressed with, by its scan code: a release lets go of
    // that code even if a modifier or NumLock changed what the key means meanwhile.
    std::map<quint32, unsigned> m_pressedAs;
};

}  // namespace app
