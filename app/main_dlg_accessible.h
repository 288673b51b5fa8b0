#pragma once

#include <QAccessibleWidget>

namespace app {

class CFieldAccessible;
class CMathwall2Dlg;

// The main window for assistive technology: an ordinary window whose one child is the field it
// draws, which also has the keyboard focus whenever the window has it.
class CMainDlgAccessible final : public QAccessibleWidget {
  public:
    explicit CMainDlgAccessible(CMathwall2Dlg* pDlg);
    ~CMainDlgAccessible() override;
    CMainDlgAccessible(const CMainDlgAccessible&) = delete;
    CMainDlgAccessible& operator=(const CMainDlgAccessible&) = delete;

    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int nIndex) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* pChild) const override;
    [[nodiscard]] QAccessibleInterface* focusChild() const override;

    [[nodiscard]] CFieldAccessible* Field() const { return m_pField; }

    // Makes Qt build this object for every main window.
    static void InstallFactory();

  private:
    CFieldAccessible* m_pField;  // owned by Qt's cache of accessible objects
    QAccessible::Id m_nFieldId;
};

// Tells assistive technology that the question line changed, if any listens.
void AnnounceFieldLine(CMathwall2Dlg& dlg);

}  // namespace app
