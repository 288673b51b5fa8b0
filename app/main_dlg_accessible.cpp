#include "app/main_dlg_accessible.h"

#include <QApplication>
#include <algorithm>
#include <unordered_map>

#include "app/drawn_accessible.h"
#include "app/main_dlg.h"

namespace app {
namespace {

// Enough for the announcements a few seconds of play make.
constexpr std::size_t kKeptAnnouncements = 8;

QAccessibleInterface* MakeInterface(const QString& /*strClassName*/, QObject* pObject) {
    if (auto* pDlg = qobject_cast<CMathwall2Dlg*>(pObject)) {
        return new CMainDlgAccessible(pDlg);
    }
    // The companions are windows of the game, not dialogs that wait for an answer, which a
    // screen reader counts out whenever the main window gets the keyboard.
    if (qobject_cast<CSubDlg*>(pObject) != nullptr ||
        qobject_cast<CStatusDlg*>(pObject) != nullptr) {
        return new QAccessibleWidget(static_cast<QWidget*>(pObject), QAccessible::Window);
    }
    return nullptr;
}

// The main windows' accessible objects that exist. Qt makes them only when assistive
// technology asks, and only then is there anyone to tell.
std::unordered_map<const QObject*, CMainDlgAccessible*>& Made() {
    static std::unordered_map<const QObject*, CMainDlgAccessible*> made;
    return made;
}

CMainDlgAccessible* AccessibleOf(const CMathwall2Dlg& dlg) {
    const auto found = Made().find(&dlg);
    return found == Made().end() ? nullptr : found->second;
}

void Tell(QAccessibleInterface* pPart, QAccessible::Event what) {
    QAccessibleEvent event(pPart, what);
    QAccessible::updateAccessibility(&event);
}

void TellActiveMainWindow() {
    auto* pDlg = qobject_cast<CMathwall2Dlg*>(QApplication::activeWindow());
    QAccessibleInterface* pWindow = pDlg ? QAccessible::queryAccessibleInterface(pDlg) : nullptr;
    if (pWindow == nullptr) {
        return;
    }
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent event(pWindow, changed);
    QAccessible::updateAccessibility(&event);
}

// Qt's bridge to assistive technology comes up a moment after the program starts, and a window
// activated before then is never announced: once the bridge is up, the active main window says
// again that it is active. A screen reader that heard it already says nothing new.
class ActivationRepeater final : public QAccessible::ActivationObserver {
  public:
    void accessibilityActiveChanged(bool bActive) override {
        // Told before the bridge has set itself up, which it does right after.
        if (bActive) {
            QMetaObject::invokeMethod(qApp, &TellActiveMainWindow, Qt::QueuedConnection);
        }
    }
};

}  // namespace

CMainDlgAccessible::CMainDlgAccessible(CMathwall2Dlg* pDlg)
    : QAccessibleWidget(pDlg, QAccessible::Window),
      m_pDlg(pDlg),
      m_pField(new CDrawnAccessible(
          pDlg, QAccessible::StaticText, [pDlg] { return pDlg->FieldLine(); },
          CDrawnAccessible::Focus::WithWindow)),
      m_nFieldId(QAccessible::registerAccessibleInterface(m_pField)),
      // A screen reader names the role of an announcement that is not part of a status line.
      m_pStatus(new CDrawnAccessible(
          pDlg, QAccessible::StatusBar, [pDlg] { return pDlg->StatusLine(); },
          CDrawnAccessible::Focus::Never)),
      m_nStatusId(QAccessible::registerAccessibleInterface(m_pStatus)) {
    Made()[m_pDlg] = this;
}

CMainDlgAccessible::~CMainDlgAccessible() {
    Made().erase(m_pDlg);
    for (const QAccessible::Id nId : m_announcements) {
        QAccessible::deleteAccessibleInterface(nId);
    }
    QAccessible::deleteAccessibleInterface(m_nStatusId);
    QAccessible::deleteAccessibleInterface(m_nFieldId);
}

int CMainDlgAccessible::childCount() const {
    return QAccessibleWidget::childCount() + static_cast<int>(Parts().size());
}

QAccessibleInterface* CMainDlgAccessible::child(int nIndex) const {
    const int nPart = nIndex - QAccessibleWidget::childCount();
    if (nPart < 0) {
        return QAccessibleWidget::child(nIndex);
    }
    return nPart < static_cast<int>(Parts().size()) ? Parts()[static_cast<std::size_t>(nPart)]
                                                    : nullptr;
}

int CMainDlgAccessible::indexOfChild(const QAccessibleInterface* pChild) const {
    const auto parts = Parts();
    const auto found = std::find(parts.begin(), parts.end(), pChild);
    return found == parts.end()
               ? QAccessibleWidget::indexOfChild(pChild)
               : QAccessibleWidget::childCount() + static_cast<int>(found - parts.begin());
}

QAccessibleInterface* CMainDlgAccessible::focusChild() const {
    return widget()->hasFocus() ? m_pField : QAccessibleWidget::focusChild();
}

void CMainDlgAccessible::Announce(const QString& text) {
    auto* pNote = new CDrawnAccessible(
        widget(), QAccessible::Notification, [text] { return text; },
        CDrawnAccessible::Focus::Never, m_pStatus);
    m_announcements.push_back(QAccessible::registerAccessibleInterface(pNote));
    m_pStatus->AddChild(pNote);
    Tell(pNote, QAccessible::ObjectCreated);
    Tell(pNote, QAccessible::ObjectShow);
    if (m_announcements.size() > kKeptAnnouncements) {
        QAccessibleInterface* pOldest = QAccessible::accessibleInterface(m_announcements.front());
        Tell(pOldest, QAccessible::ObjectDestroyed);
        m_pStatus->RemoveChild(pOldest);
        QAccessible::deleteAccessibleInterface(m_announcements.front());
        m_announcements.pop_front();
    }
}

void CMainDlgAccessible::InstallFactory() {
    static ActivationRepeater repeater;
    static const bool bInstalled = [] {
        QAccessible::installFactory(&MakeInterface);
        QAccessible::installActivationObserver(&repeater);
        return true;
    }();
    (void)bInstalled;
}

void AnnounceFieldLine(CMathwall2Dlg& dlg) {
    if (CMainDlgAccessible* pWindow = AccessibleOf(dlg)) {
        Tell(pWindow->Field(), QAccessible::NameChanged);
    }
}

void Announce(CMathwall2Dlg& dlg, const QString& text) {
    if (CMainDlgAccessible* pWindow = AccessibleOf(dlg)) {
        pWindow->Announce(text);
    }
}

}  // namespace app
