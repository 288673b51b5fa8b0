#include "app/status_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <cmath>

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
}

void CStatusDlg::Create(QWidget* pParent) {
    QFont font = DialogFont();
    font.setPointSize(10);
    setFont(font);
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
    m_pText->setText(LineText(kszStatusFormat));
    ApplyColourKey();
}

QString CStatusDlg::LineText(const char* pszFormat) const {
    return QString::asprintf(pszFormat, m_nStatusStage, m_nStatusLevel, m_nCorrect, m_nWrong);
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

namespace {

// One rectangle per run of pixels in a row that are not the key colour.
QRegion NotKeyColour(const QImage& rendering, QRgb key) {
    QRegion visible;
    for (int y = 0; y < rendering.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(rendering.constScanLine(y));
        for (int x = 0; x < rendering.width();) {
            if (pLine[x] == key) {
                ++x;
                continue;
            }
            const int nStart = x;
            while (x < rendering.width() && pLine[x] != key) {
                ++x;
            }
            visible += QRect(nStart, y, x - nStart, 1);
        }
    }
    return visible;
}

// The window's own pixels that a region of its screen pixels touches.
QRegion Covering(const QRegion& pixels, qreal dRatio) {
    QRegion cover;
    for (const QRect& rect : pixels) {
        const QPoint topLeft(static_cast<int>(std::floor(rect.left() / dRatio)),
                             static_cast<int>(std::floor(rect.top() / dRatio)));
        const QPoint end(static_cast<int>(std::ceil((rect.right() + 1) / dRatio)),
                         static_cast<int>(std::ceil((rect.bottom() + 1) / dRatio)));
        cover += QRect(topLeft, end - QPoint(1, 1));
    }
    return cover;
}

}  // namespace

void CStatusDlg::ApplyColourKey() {
    // A hidden window's shape waits for the window to show: rendering the text for it would
    // take its time out of the start, before the main window's first frame.
    if (!isVisible()) {
        m_bShapeStale = true;
        return;
    }
    m_bShapeStale = false;
    // The text alone on the key colour, at the screen's density, where glyph edges fall between
    // the window's own pixels: rendering the window itself would clip to its old mask.
    const qreal dRatio = devicePixelRatioF();
    QImage rendering(QSize(qRound(width() * dRatio), qRound(height() * dRatio)),
                     QImage::Format_RGB32);
    rendering.setDevicePixelRatio(dRatio);
    rendering.fill(m_crKey);
    {
        QPainter painter(&rendering);
        m_pText->render(&painter, m_pText->pos());
    }
    m_screenShape = NotKeyColour(rendering, m_crKey.rgb());
    // Qt's mask, in the window's own pixels, covers the whole text; on X11 the window is then
    // shaped to its screen pixels. An empty mask would mean no mask at all: before the first
    // line, keep a single pixel.
    setMask(m_screenShape.isEmpty() ? QRegion(0, 0, 1, 1) : Covering(m_screenShape, dRatio));
    if (!m_screenShape.isEmpty()) {
        x11::ShapeWindow(*this, m_screenShape);
    }
}

bool CStatusDlg::KeepsKey(const QKeyEvent& event) {
    const int nKey = event.key();
    return nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Escape;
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
    if (m_bShapeStale) {
        ApplyColourKey();
    } else if (!m_screenShape.isEmpty()) {
        // Creating the window gave it Qt's mask.
        x11::ShapeWindow(*this, m_screenShape);
    }
}

}  // namespace app
