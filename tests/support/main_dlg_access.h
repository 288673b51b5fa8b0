#pragma once

#include <QPoint>

#include "app/main_dlg.h"

namespace app {

// The window tests' way into a main window: its game and the timer of its loop, its two
// companions, and the handlers the window system would call.
class MainDlgTestAccess {
  public:
    explicit MainDlgTestAccess(CMathwall2Dlg& dlg) : m_dlg(dlg) {}

    // Null once the player has quit.
    [[nodiscard]] game::CGameField* Game() const { return m_dlg.m_pGame.get(); }
    [[nodiscard]] bool LoopRunning() const { return m_dlg.m_passTimer.isActive(); }
    [[nodiscard]] CSubDlg& Keypad() const { return m_dlg.m_dlgKeypad; }
    [[nodiscard]] CStatusDlg& Status() const { return m_dlg.m_dlgStatus; }

    void OnKeyDown(unsigned nChar) const { m_dlg.OnKeyDown(nChar); }
    void OnCancel() const { m_dlg.OnCancel(); }
    void OnMouseMove(QPoint point) const { m_dlg.OnMouseMove(point); }
    void OnShowKeypad() const { m_dlg.OnShowKeypad(); }
    void OnAbout() const { m_dlg.OnAbout(); }
    void OnRepaintRequest() const { m_dlg.OnRepaintRequest(); }
    void ShowStatusInField() const { m_dlg.ShowStatusInField(); }

  private:
    CMathwall2Dlg& m_dlg;
};

}  // namespace app
