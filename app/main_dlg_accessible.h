#pragma once

#include <QAccessibleWidget>
#include <array>
#include <deque>

namespace app {

class CDrawnAccessible;
class CMathwall2Dlg;

// The main window for assistive technology: an ordinary window whose children are the parts it
// draws. The field, which reads as the question line, has the keyboard focus whenever the window
// has it; the status line holds the announcements, which screen readers speak as they come.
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

    [[nodiscard]] CDrawnAccessible* Field() const { return m_pField; }
    // Shows a new announcement of its own, which a screen reader speaks once. The last few
    // stay, for a reader that comes to them late.
    void Announce(const QString& text);

    // Makes Qt build this object for every main window.
    static void InstallFactory();

  private:
    // The two parts that are always there, in this order, after the window's own children.
    [[nodiscard]] std::array<CDrawnAccessible*, 2> Parts() const { return {m_pField, m_pStatus}; }

    // The window, which Qt may have begun to destroy by the time this goes.
    const QObject* m_pDlg;
    CDrawnAccessible* m_pField;  // owned by Qt's cache of accessible objects, like all parts
    QAccessible::Id m_nFieldId;
    CDrawnAccessible* m_pStatus;
    QAccessible::Id m_nStatusId;
    std::deque<QAccessible::Id> m_announcements;  // the oldest first
};

// Tells assistive technology that the question line changed, if any has asked for the window.
void AnnounceFieldLine(CMathwall2Dlg& dlg);
// Has a screen reader speak the text, if one has asked for the window.
void Announce(CMathwall2Dlg& dlg, const QString& text);

}  // namespace app
