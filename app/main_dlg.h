#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/key_filter.h"
#include "app/qt_window.h"
#include "app/status_dlg.h"
#include "app/sub_dlg.h"
#include "game/game_field.h"
#include "game/game_loop.h"

namespace app {

// The main window: it shows the field, owns the game, the timer that runs the game loop's
// passes and the two companion windows, routes input into the game and the game's
// notifications back out, and asks before quitting.
class CMathwall2Dlg final : public QDialog {
    Q_OBJECT

  public:
    CMathwall2Dlg();
    ~CMathwall2Dlg() override;
    CMathwall2Dlg(const CMathwall2Dlg&) = delete;
    CMathwall2Dlg& operator=(const CMathwall2Dlg&) = delete;

    // Shows the window and returns when the player has quit.
    int DoModal();
    // The question line as the field shows it now, for assistive technology.
    [[nodiscard]] const QString& FieldLine() const { return m_strFieldLine; }
    // The status line's text, for assistive technology.
    [[nodiscard]] QString StatusLine() const;

  protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void reject() override;
    // The system menu's About item, where the window system has one.
    bool nativeEvent(const QByteArray& eventType, void* pMessage, qintptr* pResult) override;

  private:
    // The window tests reach the game, its loop, the companions and the handlers through this,
    // which they define.
    friend class MainDlgTestAccess;

    // A game key typed into any of the program's windows.
    void OnGameKey(const GameKey& key);
    void OnKeyDown(unsigned nChar);
    void OnOK();
    void OnCancel();
    void WindowProc(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam);
    void OnMouseMove(QPoint point);
    void OnRButtonUp();
    void OnShowKeypad();
    void OnAbout();
    void RepositionChildren();
    // From now on the status line is drawn by this window over the field, at the place of its
    // own window, which stays hidden.
    void ShowStatusInField();
    // The game asked for a repaint.
    void OnRepaintRequest();
    // One pass of the game loop, then the timer set for the next.
    void OnPass();
    void OnInitDialog();
    // Takes in the question line of the frame just made, and announces a change; a block newly
    // selected has its question spoken.
    void NoteFieldLine();
    // Has a screen reader speak the status line's counters and the question line as it stands.
    void ReadAloud();
    void OnShowWindow(bool bShow);
    // Shows the status line and the keypad with this window, unless it was hidden meanwhile;
    // they are made the first time.
    void ShowCompanions();
    void CreateStatus();
    void CreateKeypad();
    // Stops the game loop, then lets go of the game and the companion windows, in that order.
    void ReleaseGame();
    void TakeKeyboardBack();
    // Moves the keypad and the status line to their places against this window.
    void PlaceChildren();
    // Reads back where the window system put the status line, and draws the line in the field
    // from then on if it is not where it was asked to go.
    void CheckStatusPlacement();

    CSubDlg m_dlgKeypad;
    CStatusDlg m_dlgStatus;
    std::unique_ptr<game::CGameField> m_pGame;
    std::optional<game::GameLoop> m_loop;  // while there is a game
    // Single-shot, set by each pass for the next: a pass takes as long as it takes, and the next
    // follows the wait it asked for, with no catching up.
    QTimer m_passTimer;
    KeyFilter m_keyFilter{[this](const GameKey& key) { OnGameKey(key); }};
    bool m_bAsking = false;  // the quit question is open
    bool m_bPainted = false;
    bool m_bCompanionsDue = false;  // shown, and the companions are to follow the next paint
    QString m_strFieldLine;
    int m_nFieldSelection = -1;  // the block whose question the field shows, if any
    std::shared_ptr<QtWindow> m_hWnd;
    // The status line is drawn by this window, over the field, instead of by its own window:
    // where the window system does not put windows where the program asks.
    bool m_bStatusInField = false;
    QTimer m_placementCheck;
    int m_nMisplaced = 0;  // placement checks in a row that found the status line out of place
};

}  // namespace app
