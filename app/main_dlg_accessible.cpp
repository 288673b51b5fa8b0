/*
 * Presents the main window to assistive technology with one extra child for the field, which the
 * window paints itself. Once the factory is installed, Qt builds the window's object on demand,
 * and that object creates, registers and finally deletes the field's.
 */
#include "app/main_dlg_accessible.h"

#include "app/field_accessible.h"
#include "app/main_dlg.h"

namespace app {
namespace {

QAccessibleInterface* MakeInterface(const QString& /*strClassName*/, QObject* pObject) {
    if (auto* pDlg = qobject_cast<CMathwall2Dlg*>(pObject)) {
        return new CMainDlgAccessible(pDlg);
    }
    // Null leaves any other object to Qt's remaining factories.
    return nullptr;
}

}  // namespace

CMainDlgAccessible::CMainDlgAccessible(CMathwall2Dlg* pDlg)
    : QAccessibleWidget(pDlg, QAccessible::Window),
      m_pField(new CFieldAccessible(pDlg, [pDlg] { return pDlg->FieldLine(); })),
      m_nFieldId(QAccessible::registerAccessibleInterface(m_pField)) {}

CMainDlgAccessible::~CMainDlgAccessible() {
    // Deleting by id also clears the cache entry, which would otherwise point at a dead object.
    QAccessible::deleteAccessibleInterface(m_nFieldId);
}

int CMainDlgAccessible::childCount() const {
    return QAccessibleWidget::childCount() + 1;
}

QAccessibleInterface* CMainDlgAccessible::child(int nIndex) const {
    // The field follows the real child widgets: with two of them it has index 2 and childCount
    // gives 3. indexOfChild must keep the same order.
    return nIndex == QAccessibleWidget::childCount() ? m_pField : QAccessibleWidget::child(nIndex);
}

int CMainDlgAccessible::indexOfChild(const QAccessibleInterface* pChild) const {
    return pChild == m_pField ? QAccessibleWidget::childCount()
                              : QAccessibleWidget::indexOfChild(pChild);
}

QAccessibleInterface* CMainDlgAccessible::focusChild() const {
    return widget()->hasFocus() ? m_pField : QAccessibleWidget::focusChild();
}

void CMainDlgAccessible::InstallFactory() {
    static const bool bInstalled = [] {
        QAccessible::installFactory(&MakeInterface);
        return true;
    }();
    (void)bInstalled;
}

void AnnounceFieldLine(CMathwall2Dlg& dlg) {
    // Qt makes the accessible objects only for a listener that asks.
    if (!QAccessible::isActive()) {
        return;
    }
    auto* pWindow = dynamic_cast<CMainDlgAccessible*>(QAccessible::queryAccessibleInterface(&dlg));
    // Also null when Qt made the window's object without this factory.
    if (pWindow == nullptr) {
        return;
    }
    QAccessibleEvent event(pWindow->Field(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace app
