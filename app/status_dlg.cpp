#include "app/status_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>

#include "app/dialog_units.h"
#include "app/strings.h"
#include "app/x11_desktop.h"

namespace app {

CStatusDlg::CStatusDlg() {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_crKey);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    QFont font = DialogFont();
    font.setPointSize(10);
    setFont(font);
}

void CStatusDlg::Create(QWidget* pParent) {
    setParent(pParent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Never shown as a caption; it names the window for assistive tools and test drivers.
    setWindowTitle(QStringLiteral("Mathwall2 status"));
    OnInitDialog();
    m_bCreated = true;
}

void CStatusDlg::OnInitDialog() {
    const QFontMetrics metrics(font());
    setFixedSize(DialogSize(metrics, 151, 15));
    m_pText = new QLabel(this);
    m_pText->setObjectName(QStringLiteral("1015"));
    m_pText->setGeometry(DialogRect(metrics, 1, 0, 150, 12));
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pText->setTextFormat(Qt::PlainText);
    ApplyColourKey();
}

void CStatusDlg::DestroyWindow() {
    hide();
    m_bCreated = false;
}

void CStatusDlg::UpdateStatusText() {
    m_pText->setText(
        QString::asprintf(kszStatusFormat, m_nStatusStage, m_nStatusLevel, m_nCorrect, m_nWrong));
    ApplyColourKey();
}

QRect CStatusDlg::TextRect() const {
    return m_pText->geometry();
}

void CStatusDlg::PaintText(QPainter& painter) const {
    painter.save();
    painter.setFont(m_pText->font());
    painter.setPen(Qt::black);
    painter.drawText(TextRect(), static_cast<int>(m_pText->alignment()), m_pText->text());
    painter.restore();
}

void CStatusDlg::ApplyColourKey() {
    // The text alone on the key colour: rendering the window itself would clip to its old mask.
    QImage rendering(size(), QImage::Format_RGB32);
    rendering.fill(m_crKey);
    {
        QPainter painter(&rendering);
        m_pText->render(&painter, m_pText->pos());
    }
    // One rectangle per run of pixels in a row that are not the key colour.
    QRegion visible;
    for (int y = 0; y < rendering.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(rendering.constScanLine(y));
        for (int x = 0; x < rendering.width();) {
            if (pLine[x] == m_crKey.rgb()) {
                ++x;
                continue;
            }
            const int nStart = x;
            while (x < rendering.width() && pLine[x] != m_crKey.rgb()) {
                ++x;
            }
            visible += QRect(nStart, y, x - nStart, 1);
        }
    }
    // An empty mask would mean no mask at all: before the first line, keep a single pixel.
    setMask(visible.isEmpty() ? QRegion(0, 0, 1, 1) : visible);
}

void CStatusDlg::keyPressEvent(QKeyEvent* pEvent) {
    // Enter is the window's OK command, which closes it for the rest of the run.
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        hide();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

// Escape never closes the status line.
void CStatusDlg::reject() {}

void CStatusDlg::showEvent(QShowEvent* pEvent) {
    // Written before the window is mapped: task bars list the main window alone.
    if (!pEvent->spontaneous()) {
        x11::KeepOffTaskbar(*this);
    }
    QDialog::showEvent(pEvent);
}

}  // namespace app
