#include "app/sub_dlg.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <array>
#include <utility>

#include "app/dialog_units.h"
#include "app/native_window.h"
#include "app/strings.h"
#include "app/window_placement.h"
#include "app/x11_desktop.h"
#include "game/game_field.h"
#include "render/gradient.h"

namespace app {
namespace {

struct KeypadButton {
    int nId;
    const char* pszText;
    int x;
    int y;
    int nWidth;
    int nHeight;
    unsigned nKey;  // 0: the close button
};

constexpr std::array<KeypadButton, 12> kButtons{{
    {1002, "7", 14, 8, 17, 22, 55},
    {1003, "8", 32, 8, 17, 22, 56},
    {1005, "9", 49, 8, 17, 22, 57},
    {1004, "4", 14, 30, 17, 22, 52},
    {1006, "5", 32, 30, 17, 22, 53},
    {1007, "6", 49, 30, 17, 22, 54},
    {1008, "1", 14, 52, 17, 22, 49},
    {1009, "2", 32, 52, 17, 22, 50},
    {1010, "3", 49, 52, 17, 22, 51},
    {1012, "0", 14, 75, 52, 18, 48},
    {1013, "×", 71, 1, 9, 10, 0},
    {1014, "BackSpace", 14, 94, 52, 17, 8},
}};

constexpr render::COLORREF kPanelEdge = 0x00FF6464;
constexpr render::COLORREF kPanelInner = 0x00FFDCDC;
constexpr int kPanelBorder = 10;
// The raised dialog frame around the client area. Window managers frame a window without a
// caption in their own ways or not at all, so the keypad draws its frame itself.
constexpr int kDialogFrame = 3;
// How long after asking for the window manager's move the program looks whether the button is
// still down.
constexpr int kMoveCheckMs = 250;

}  // namespace

CSubDlg::CSubDlg() {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keyboard stays with the main window when the keypad appears beside it.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void CSubDlg::Create(QWidget* pParent) {
    setFont(DialogFont());
    setParent(pParent, Qt::Tool | Qt::FramelessWindowHint);
    // Never shown as a caption; it names the window for assistive tools and test drivers.
    setWindowTitle(QStringLiteral("Mathwall2 keypad"));
    OnInitDialog();
    m_bCreated = true;
}

void CSubDlg::DestroyWindow() {
    hide();
    m_bCreated = false;
    m_pGame = nullptr;
}

void CSubDlg::OnInitDialog() {
    const QFontMetrics metrics(font());
    setFixedSize(DialogSize(metrics, 81, 119)
                     .grownBy(QMargins(kDialogFrame, kDialogFrame, kDialogFrame, kDialogFrame)));
    // Made in reading order, which Tab follows: every button is a tab stop, for a player who
    // reaches the keypad with the keyboard and a screen reader.
    std::array<const KeypadButton*, kButtons.size()> order{};
    std::transform(kButtons.begin(), kButtons.end(), order.begin(),
                   [](const KeypadButton& button) { return &button; });
    std::stable_sort(order.begin(), order.end(), [](const auto* pA, const auto* pB) {
        return std::pair(pA->y, pA->x) < std::pair(pB->y, pB->x);
    });
    for (const KeypadButton* pKey : order) {
        const KeypadButton& button = *pKey;
        auto* pButton = new QPushButton(QString::fromUtf8(button.pszText), this);
        pButton->setObjectName(QString::number(button.nId));
        pButton->setGeometry(DialogRect(metrics, button.x, button.y, button.nWidth, button.nHeight)
                                 .translated(kDialogFrame, kDialogFrame));
        if (button.nKey == 0) {
            pButton->setAccessibleName(Text(kszCloseKeypad));
        }
        pButton->installEventFilter(this);
        const unsigned nKey = button.nKey;
        connect(pButton, &QPushButton::clicked, this,
                [this, nKey] { nKey == 0 ? OnHideKeypad() : OnKey(nKey); });
    }
}

void CSubDlg::OnKey(unsigned nKey) {
    if (m_pGame != nullptr) {
        m_pGame->OnKey(nKey);
    }
}

void CSubDlg::OnHideKeypad() {
    hide();
    if (m_hMainWnd != nullptr) {
        m_hMainWnd->activateWindow();
        m_hMainWnd->setFocus();
    }
}

QRect CSubDlg::ClientRect() const {
    return rect().marginsRemoved(QMargins(kDialogFrame, kDialogFrame, kDialogFrame, kDialogFrame));
}

void CSubDlg::paintEvent(QPaintEvent* /*pEvent*/) {
    const QRect client = ClientRect();
    const qreal dRatio = devicePixelRatioF();
    const QSize pixels(qRound(client.width() * dRatio), qRound(client.height() * dRatio));
    if (m_panel.size() != pixels) {
        m_panel = QImage(pixels, QImage::Format_RGB32);
        render::DrawBevelPanel(m_panel, {0, 0, pixels.width(), pixels.height()},
                               qRound(kPanelBorder * dRatio), kPanelEdge, kPanelInner);
        m_panel.setDevicePixelRatio(dRatio);
    }
    QPainter painter(this);
    const QBrush face = palette().button();
    qDrawWinPanel(&painter, rect(), palette(), false, &face);
    painter.drawImage(client.topLeft(), m_panel);
}

bool CSubDlg::KeepsKey(const QKeyEvent& event) const {
    switch (event.key()) {
        case Qt::Key_Escape:
        case Qt::Key_Space:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A player who clicked a digit and types Enter asks for the check, not for the
            // digit again; one who went to a button with Tab or a screen reader presses it.
            return m_bFocusChosen && qobject_cast<QPushButton*>(focusWidget()) != nullptr;
        default:
            return false;
    }
}

bool CSubDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
        m_bFocusChosen = reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason;
    } else if (pEvent->type() == QEvent::MouseButtonPress) {
        m_bFocusChosen = false;  // a click on the button that had the focus already
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CSubDlg::keyPressEvent(QKeyEvent* pEvent) {
    // Only the keys the keypad keeps come here. The framework's default handling is not called:
    // Enter would close the keypad.
    const int nKey = pEvent->key();
    if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
        if (auto* pButton = qobject_cast<QPushButton*>(focusWidget())) {
            pButton->click();
        }
    } else if (nKey == Qt::Key_Escape) {
        reject();
    }
}

void CSubDlg::mousePressEvent(QMouseEvent* pEvent) {
    // The frame is no part of the background: a press on it does nothing.
    if (pEvent->button() == Qt::LeftButton && m_hMainWnd != nullptr &&
        ClientRect().contains(pEvent->position().toPoint())) {
        m_bPressed = true;
        m_pressAt = pEvent->globalPosition().toPoint();
        m_pressOnServer = x11::PointerPosition();
    }
}

void CSubDlg::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_hMainWnd == nullptr) {
        return;
    }
    const QPoint at = pEvent->globalPosition().toPoint();
    if (m_bDragging) {
        m_hMainWnd->move(at - m_dragOffset);
        return;
    }
    // The drag starts once the pointer has moved with the button held, so that a click is no
    // drag, and a window manager asked for its move finds the button still down.
    if (!m_bPressed || !(pEvent->buttons() & Qt::LeftButton) ||
        (at - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    m_bPressed = false;
    if (StartSystemMove()) {
        return;
    }
    m_bDragging = true;
    m_dragOffset = m_pressAt - m_hMainWnd->frameGeometry().topLeft();
    m_hMainWnd->move(at - m_dragOffset);
}

bool CSubDlg::StartSystemMove() {
    // Where a move let go of too soon would hold the keyboard, the program moves the window.
    if (!CallsOffMoves(x11::WindowManagerName())) {
        return false;
    }
    // The window manager's own move where it offers one, from where the press was. On X11 the
    // program asks for it itself, as Qt's request would start from a stale place.
    if (m_pressOnServer && x11::StartWindowManagerMove(*m_hMainWnd, *m_pressOnServer)) {
        // A button let go before the window manager took the pointer would leave the window
        // hanging on the pointer: such a move is called off.
        QTimer::singleShot(kMoveCheckMs, this, [this] {
            if (m_hMainWnd != nullptr) {
                x11::CancelWindowManagerMoveIfReleased(*m_hMainWnd);
            }
        });
        return true;
    }
    return native::StartSystemMove(*m_hMainWnd);
}

void CSubDlg::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        m_bPressed = false;
        m_bDragging = false;
    }
}

void CSubDlg::showEvent(QShowEvent* pEvent) {
    // Written before the window is mapped: task bars list the main window alone.
    if (!pEvent->spontaneous()) {
        x11::KeepOffTaskbar(*this);
    }
    QDialog::showEvent(pEvent);
}

}  // namespace app
