#include "app/main_dlg.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "app/about_dlg.h"
#include "app/keypad_place.h"
#include "app/main_dlg_accessible.h"
#include "app/native_window.h"
#include "app/program_icon.h"
#include "app/spoken_line.h"
#include "app/strings.h"
#include "app/window_placement.h"
#include "app/x11_desktop.h"
#include "game/constants.h"
#include "game/globals.h"
#include "game/key_codes.h"

namespace app {

// The field's logical size: the client area the game is made for.
constexpr int kClientWidth = 684;
constexpr int kClientHeight = 441;

// How long the companion windows must have stood still before the program reads back where the
// window system put the status line.
constexpr int kPlacementCheckMs = 500;

// The largest size of the icon the window first shows with: title bars and task bars show the
// smaller ones. The largest, for task switchers that show big icons, takes longer to read and to
// hand to the window system than all the others, and follows right after the first frame.
constexpr int kFirstIconSize = 48;

CMathwall2Dlg::CMathwall2Dlg() {
    setWindowTitle(Text(kszTemplateCaption));
    // An ordinary application window to the window manager (a dialog would be kept above its
    // own companions and left out of task bars), with a frame that can be resized and no
    // minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Every paint covers the whole client area with one finished frame: nothing to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // No input method may take the game's keys.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    CMainDlgAccessible::InstallFactory();
    OnInitDialog();
}

CMathwall2Dlg::~CMathwall2Dlg() {
    ReleaseGame();
    m_hWnd->Detach();
}

int CMathwall2Dlg::DoModal() {
    // Shown without modality, so that the window system sees a main window, and waited on here
    // until the player quits.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec();
    return result();
}

void CMathwall2Dlg::OnInitDialog() {
    native::AddAboutItem(*this);
    native::SetProgramIcon(*this, kFirstIconSize);
    setWindowTitle(Text(kszMainCaption));
    // The client area, not the frame, has the field's size; the dialog centres itself on the
    // screen when it first shows.
    resize(kClientWidth, kClientHeight);
    qApp->installEventFilter(&m_keyFilter);
    m_keyFilter.AddWindow(this);

    // Drawn in the field, the status line is part of the first frame; its own window is made
    // after it, with the keypad.
    if (!CanPlaceOwnWindows(QGuiApplication::platformName(), x11::WindowManagerName())) {
        CreateStatus();
        ShowStatusInField();
    }
    m_placementCheck.setSingleShot(true);
    m_placementCheck.setInterval(kPlacementCheckMs);
    connect(&m_placementCheck, &QTimer::timeout, this, &CMathwall2Dlg::CheckStatusPlacement);

    m_hWnd = std::make_shared<QtWindow>(this, &CMathwall2Dlg::WindowProc,
                                        &CMathwall2Dlg::OnRepaintRequest);
    m_pGame = std::make_unique<game::CGameField>(m_hWnd);
    m_pGame->InitSurface();

    // The first pass as soon as the window thread takes events, while the window is being shown.
    m_loop.emplace(*m_pGame);
    m_passTimer.setTimerType(Qt::PreciseTimer);
    m_passTimer.setSingleShot(true);
    connect(&m_passTimer, &QTimer::timeout, this, &CMathwall2Dlg::OnPass);
    m_passTimer.start(0);
}

void CMathwall2Dlg::OnPass() {
    if (const std::optional<int> nNext = m_loop->Pass()) {
        m_passTimer.start(*nNext);
    }
}

void CMathwall2Dlg::WindowProc(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (nMsg == game::WM_GAME_CHECK) {
        if (m_pGame) {
            m_pGame->OnKey(game::kVkReturn);
        }
        return;
    }
    if (nMsg != game::WM_GAME_STATUS) {
        return;
    }
    const int nValue = static_cast<int>(lParam);
    // The first stage and level come before the window shows, with the window itself.
    const auto announceChange = [this](int nWas, int nNow, const char* pszFormat) {
        if (m_bPainted && nNow != nWas) {
            Announce(*this, QString::asprintf(pszFormat, nNow));
        }
    };
    switch (wParam) {
        case game::STATUS_STAGE:
            announceChange(m_dlgStatus.m_nStatusStage, nValue, kszSpokenStage);
            m_dlgStatus.m_nStatusStage = nValue;
            break;
        case game::STATUS_LEVEL:
            announceChange(m_dlgStatus.m_nStatusLevel, nValue, kszSpokenLevel);
            m_dlgStatus.m_nStatusLevel = nValue;
            break;
        case game::STATUS_CORRECT:
            ++m_dlgStatus.m_nCorrect;
            Announce(*this, Text(kszSpokenRight));
            break;
        case game::STATUS_WRONG:
            ++m_dlgStatus.m_nWrong;
            Announce(*this, Text(kszSpokenWrong));
            break;
        default:
            return;
    }
    // Counted also before the status window is made, which then starts from the counts.
    if (!m_dlgStatus.IsWindow()) {
        return;
    }
    m_dlgStatus.UpdateStatusText();
    if (m_bStatusInField) {
        update(m_dlgStatus.TextRect());
    }
}

void CMathwall2Dlg::OnRepaintRequest() {
    m_hWnd->RepaintTaken();
    // The frame is made now, so that only what changed in it is repainted and copied to the
    // screen, and painted at once: a paint left for later would take the event loop round once
    // more for every frame.
    if (m_pGame && isVisible() && !isMinimized()) {
        repaint(m_pGame->PrepareFrame(devicePixelRatioF()));
        NoteFieldLine();
    }
}

void CMathwall2Dlg::NoteFieldLine() {
    const QString& line = m_pGame ? m_pGame->ShownQuestion() : QString();
    if (line != m_strFieldLine) {
        m_strFieldLine = line;
        AnnounceFieldLine(*this);
    }
    // Two blocks may ask the same question: the selection tells them apart.
    const int nSelection = m_pGame ? m_pGame->ShownSelection() : -1;
    if (nSelection != m_nFieldSelection) {
        m_nFieldSelection = nSelection;
        if (nSelection >= 0) {
            Announce(*this, SpokenQuestion(line));
        }
    }
}

QString CMathwall2Dlg::StatusLine() const {
    return m_dlgStatus.LineText(kszStatusFormat);
}

void CMathwall2Dlg::ReadAloud() {
    QString text = m_dlgStatus.LineText(kszSpokenStatusFormat);
    if (!m_strFieldLine.isEmpty()) {
        text += QStringLiteral(", ") + SpokenLine(m_strFieldLine);
    }
    Announce(*this, text);
}

void CMathwall2Dlg::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    if (m_pGame) {
        m_pGame->PaintTo(painter);
        NoteFieldLine();
    }
    if (m_bStatusInField && m_dlgStatus.IsWindow() &&
        pEvent->region().intersects(m_dlgStatus.TextRect())) {
        m_dlgStatus.PaintText(painter);
    }
    if (!m_bPainted) {
        m_bPainted = true;
        // Shown at last: a window manager has framed the window by now, with a frame that may
        // not have moved the client area.
        RepositionChildren();
        // What the first frame went without: the icon's largest size, and what later frames
        // draw from. The frame goes to the screen first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                x11::SendRequests();
                native::SetProgramIcon(*this, kIconSizes.back());
                if (m_pGame) {
                    m_pGame->PrepareDrawing();
                }
            },
            Qt::QueuedConnection);
    }
    if (m_bCompanionsDue) {
        m_bCompanionsDue = false;
        // The companions are mapped after this window, so that window managers know whose they
        // are and keep them above it, and after its first frame has gone to the screen, which
        // making them would hold up.
        QMetaObject::invokeMethod(this, &CMathwall2Dlg::ShowCompanions, Qt::QueuedConnection);
    }
}

void CMathwall2Dlg::CreateStatus() {
    m_dlgStatus.Create(this);
    m_keyFilter.AddWindow(&m_dlgStatus,
                          [this](const QKeyEvent& event) { return m_dlgStatus.KeepsKey(event); });
}

void CMathwall2Dlg::CreateKeypad() {
    m_dlgKeypad.Create(this);
    m_dlgKeypad.m_hMainWnd = this;
    m_dlgKeypad.m_pGame = m_pGame.get();
    m_dlgKeypad.hide();
    m_keyFilter.AddWindow(&m_dlgKeypad,
                          [this](const QKeyEvent& event) { return m_dlgKeypad.KeepsKey(event); });
    RepositionChildren();
}

void CMathwall2Dlg::ShowCompanions() {
    if (!isVisible() || !m_pGame) {
        return;
    }
    // Made only now: their fonts and controls take longer to make than the whole first frame.
    if (!m_dlgStatus.IsWindow()) {
        CreateStatus();
        // The counts so far: the game has set up its first stage by now.
        m_dlgStatus.UpdateStatusText();
    }
    if (!m_dlgKeypad.IsWindow()) {
        CreateKeypad();
    }
    if (!m_bStatusInField) {
        m_dlgStatus.show();
    }
    m_dlgKeypad.show();
}

void CMathwall2Dlg::OnGameKey(const GameKey& key) {
    switch (key.action) {
        case GameAction::Quit:
            reject();
            return;
        case GameAction::About:
            OnAbout();
            return;
        case GameAction::ReadAloud:
            ReadAloud();
            return;
        default:
            // Enter is the dialog's OK command; the keypad's separator, which also checks, is not.
            if (key.nCode == game::kVkReturn) {
                OnOK();
            } else {
                OnKeyDown(key.nCode);
            }
            return;
    }
}

void CMathwall2Dlg::OnKeyDown(unsigned nChar) {
    if (m_pGame) {
        std::printf("CMathwall2Dlg::OnKeyDown() nChar=0x%08x \n", nChar);
        m_pGame->OnKey(nChar);
    }
}

void CMathwall2Dlg::OnOK() {
    std::printf("CMathwall2Dlg::OnOK()\n");
    if (m_pGame) {
        m_pGame->OnKey(game::kVkReturn);
    }
}

void CMathwall2Dlg::mouseMoveEvent(QMouseEvent* pEvent) {
    OnMouseMove(pEvent->position().toPoint());
    QDialog::mouseMoveEvent(pEvent);
}

void CMathwall2Dlg::OnMouseMove(QPoint point) {
    if (m_pGame && m_dlgKeypad.IsWindow() && !m_dlgKeypad.isVisible()) {
        m_pGame->MovePaddleToMouse(point.x(), point.y());
    }
}

void CMathwall2Dlg::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::RightButton) {
        OnRButtonUp();
    }
    QDialog::mouseReleaseEvent(pEvent);
}

void CMathwall2Dlg::OnRButtonUp() {
    if (m_dlgKeypad.isVisible()) {
        return;
    }
    QMenu menu(this);
    menu.addAction(Text(kszShowKeypad), this, &CMathwall2Dlg::OnShowKeypad);
    menu.exec(QCursor::pos());
}

void CMathwall2Dlg::OnShowKeypad() {
    if (m_dlgKeypad.IsWindow()) {
        m_dlgKeypad.show();
    }
}

bool CMathwall2Dlg::nativeEvent(const QByteArray& eventType, void* pMessage, qintptr* pResult) {
    if (native::IsAboutCommand(eventType, pMessage)) {
        OnAbout();
        *pResult = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, pMessage, pResult);
}

void CMathwall2Dlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
    TakeKeyboardBack();
}

void CMathwall2Dlg::TakeKeyboardBack() {
    // A window manager gives the keyboard back to the window a dialog belonged to; a bare X
    // server gives it to nobody.
    if (isVisible()) {
        activateWindow();
        setFocus();
    }
}

void CMathwall2Dlg::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    if (!pEvent->spontaneous()) {
        x11::WriteLegacyTitle(*this);
        OnShowWindow(true);
    }
}

void CMathwall2Dlg::hideEvent(QHideEvent* pEvent) {
    QDialog::hideEvent(pEvent);
    if (!pEvent->spontaneous()) {
        OnShowWindow(false);
    }
}

void CMathwall2Dlg::OnShowWindow(bool bShow) {
    std::printf("CMathwall2Dlg::OnShowWindow(bShow=%d, nStatus=%d)\n", bShow ? 1 : 0, 0);
    if (bShow) {
        RepositionChildren();
        // The window itself is mapped right after this event; its companions follow its next
        // paint.
        m_bCompanionsDue = true;
    }
}

void CMathwall2Dlg::moveEvent(QMoveEvent* pEvent) {
    QDialog::moveEvent(pEvent);
    RepositionChildren();
}

void CMathwall2Dlg::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    if (m_hWnd) {
        m_hWnd->SetClientSize(size());
    }
    RepositionChildren();
}

void CMathwall2Dlg::RepositionChildren() {
    if (!m_dlgKeypad.IsWindow()) {
        return;
    }
    PlaceChildren();
    if (m_dlgStatus.IsWindow() && !m_bStatusInField) {
        m_placementCheck.start();
    }
}

void CMathwall2Dlg::PlaceChildren() {
    // The frame as the window manager last described it; the widget's own idea of its frame is
    // only brought up to date by the next move or resize. Before the window manager has said,
    // Qt measures the frame from the window tree, which in the middle of framing the window
    // can come out negative: no frame, until the next look.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QPoint client = mapToGlobal(QPoint(0, 0));
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
    m_dlgKeypad.move(KeypadPlace(QRect(client, size()), std::max(frame.right(), 0),
                                 m_dlgKeypad.size(), available));
    if (m_dlgStatus.IsWindow()) {
        m_dlgStatus.move(client);
    }
}

void CMathwall2Dlg::CheckStatusPlacement() {
    if (m_bStatusInField || !m_dlgStatus.IsWindow() || !m_dlgStatus.isVisible()) {
        return;
    }
    // A frame the window manager described after the last placement is taken in now.
    PlaceChildren();
    const std::optional<QPoint> status = x11::ScreenOrigin(m_dlgStatus);
    const std::optional<QPoint> client = x11::ScreenOrigin(*this);
    if (!status || !client || *status == *client) {
        m_nMisplaced = 0;
        return;
    }
    // A move of the main window that the program has not taken in yet looks the same; only a
    // status line still out of place at the next look counts.
    if (++m_nMisplaced < 2) {
        m_placementCheck.start();
        return;
    }
    // The window system put the status line somewhere else.
    ShowStatusInField();
}

void CMathwall2Dlg::ShowStatusInField() {
    m_bStatusInField = true;
    m_dlgStatus.hide();
    update(m_dlgStatus.TextRect());
}

void CMathwall2Dlg::reject() {
    OnCancel();
}

void CMathwall2Dlg::OnCancel() {
    if (m_bAsking) {
        return;  // one question at a time
    }
    game::g_bQuitPause = 1;
    m_bAsking = true;
    QMessageBox question(QMessageBox::Question, Text(kszTemplateCaption), Text(kszQuitQuestion),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::Yes);
    question.setEscapeButton(QMessageBox::No);
    const int nAnswer = question.exec();
    m_bAsking = false;
    if (nAnswer != QMessageBox::Yes) {
        game::g_bQuitPause = 0;
        TakeKeyboardBack();
        return;
    }
    hide();
    ReleaseGame();
    accept();
}

void CMathwall2Dlg::ReleaseGame() {
    if (!m_pGame) {
        return;
    }
    // A stage-clear wait under way ends with the loop: its stage is never set up.
    m_passTimer.stop();
    m_loop.reset();
    m_pGame->ReleaseSurface();
    m_dlgKeypad.DestroyWindow();
    m_dlgStatus.DestroyWindow();
    m_pGame->ReleaseResources();
    m_pGame.reset();
}

}  // namespace app
