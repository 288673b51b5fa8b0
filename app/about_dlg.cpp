#include "app/about_dlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QShowEvent>
#include <algorithm>

#include "app/dialog_units.h"
#include "app/program_icon.h"
#include "app/strings.h"
#include "app/version_text.h"
#include "app/x11_desktop.h"

namespace app {

QString AboutVersionLine(const char* pszVersionText) {
    QString strVersion = QString::fromUtf8(pszVersionText);
    strVersion.replace(u',', u'-');
    strVersion.replace(u';', u'.');
    return QStringLiteral("Mathwall ") + strVersion;
}

namespace {

// The largest drawn size of the icon within the side, so that the icon is shown as drawn
// rather than blurred by scaling; a side below every drawn size gets the icon scaled down.
int IconSideWithin(int nSide) {
    int nBest = nSide;
    for (const int nSize : kIconSizes) {
        if (nSize <= nSide) {
            nBest = nSize;
        }
    }
    return nBest;
}

QLabel* AddLabel(QWidget* pParent, const char* pszName, const QRect& rect) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(QLatin1String(pszName));
    pLabel->setGeometry(rect);
    // The texts are shown as they are: an "&" is no mnemonic, and markup is no markup.
    pLabel->setTextFormat(Qt::PlainText);
    return pLabel;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(Text(kszAboutCaption));
    setModal(true);
    setFont(DialogFont());
    const DialogBaseUnits units = BaseUnits(QFontMetrics(font()));
    setFixedSize(DialogSize(units, 235, 55));

    QLabel* pIcon = AddLabel(this, "icon", DialogRect(units, 11, 17, 20, 20));
    const int nSide = IconSideWithin(std::min(pIcon->width(), pIcon->height()));
    pIcon->setPixmap(ProgramIcon().pixmap(QSize(nSide, nSide)));
    pIcon->setAlignment(Qt::AlignCenter);

    AddLabel(this, "version", DialogRect(units, 40, 10, 119, 8))
        ->setText(AboutVersionLine(GetVersionText()));
    AddLabel(this, "notice", DialogRect(units, 40, 25, 119, 8))->setText(Text(kszLegalNotice));

    auto* pOk = new QPushButton(QStringLiteral("OK"), this);
    pOk->setObjectName(QStringLiteral("ok"));
    pOk->setGeometry(DialogRect(units, 178, 7, 50, 14));
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    if (!pEvent->spontaneous()) {
        x11::WriteLegacyTitle(*this);
    }
}

}  // namespace app
