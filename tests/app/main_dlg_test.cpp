#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "app/main_dlg.h"
#include "app/window_placement.h"
#include "game/constants.h"
#include "game/globals.h"
#include "platform/key_state.h"
#include "tests/support/main_dlg_access.h"
#include "tests/support/stdout_capture.h"
#include "tests/support/template_layout.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Remembers which key presses got past the application's filters to a window.
class KeySeen final : public QObject {
  public:
    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::KeyPress) {
            keys.push_back(static_cast<QKeyEvent*>(pEvent)->key());
        }
        return false;
    }
    std::vector<int> keys;
};

class MainDlgTest : public testing::Test {
  protected:
    void SetUp() override {
        game::g_bUserPause = 0;
        game::g_bQuitPause = 0;
        platform::KeyState().ReleaseAll();
        m_pDlg = std::make_unique<app::CMathwall2Dlg>();
        m_pDlg->show();
        // The companions follow the main window's first frame.
        PumpUntil([this] { return Dlg().Keypad().isVisible(); });
    }
    void TearDown() override { m_pDlg.reset(); }

    [[nodiscard]] app::MainDlgTestAccess Dlg() const { return app::MainDlgTestAccess(*m_pDlg); }

    static void Pump(int nMilliseconds = 0) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
        do {
            QApplication::processEvents();
        } while (std::chrono::steady_clock::now() < end);
    }
    // Pumps until the condition holds, for a second at most; false if it never did.
    static bool PumpUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        do {
            QApplication::processEvents();
        } while (!condition() && std::chrono::steady_clock::now() < end);
        return condition();
    }
    static void Key(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    quint32 nScanCode = 0) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, nKey, modifiers, nScanCode, 0, 0);
            QApplication::sendEvent(pTarget, &event);
        }
    }
    // Selects block 3 with the given answer.
    void Select(int nAnswer, int nDigits) {
        game::CGameField& game = *Dlg().Game();
        game.m_nSelected = 3;
        game::BlockInfo& block = game.m_pBlocks[3];
        block.nAnswer = nAnswer;
        block.nDigits = nDigits;
        block.nEntered = 0;
    }
    std::vector<int> Entry() {
        const game::CGameField& game = *Dlg().Game();
        const game::BlockInfo& block = game.m_pBlocks[3];
        return {block.anDigit.begin(), block.anDigit.begin() + block.nEntered};
    }
    QPushButton* Button(int nId) {
        return Dlg().Keypad().findChild<QPushButton*>(QString::number(nId));
    }
    // Answers the quit question, once it shows, with the given button.
    static void AnswerQuestion(QMessageBox::StandardButton answer,
                               const std::function<void()>& whileOpen = {}) {
        QTimer::singleShot(0, [answer, whileOpen] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(pBox, nullptr);
            if (whileOpen) {
                whileOpen();
            }
            pBox->button(answer)->click();
        });
    }

    std::unique_ptr<app::CMathwall2Dlg> m_pDlg;
};

// The steering keys reach no window and no key-down handler, in none of the three: they are held
// in the table the loop polls. Keys the game has no part in, like Tab, go on to the window.
TEST_F(MainDlgTest, PaddleKeysReachNoWindowAndAreHeld) {
    const test::StdoutCapture output;
    for (QWidget* pWindow :
         {static_cast<QWidget*>(m_pDlg.get()), static_cast<QWidget*>(&Dlg().Status()),
          static_cast<QWidget*>(&Dlg().Keypad())}) {
        KeySeen seen;
        pWindow->installEventFilter(&seen);
        for (const int nKey : {Qt::Key_Left, Qt::Key_Right, Qt::Key_A, Qt::Key_D, Qt::Key_Tab}) {
            QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
            QApplication::sendEvent(pWindow, &press);
        }
        pWindow->removeEventFilter(&seen);
        EXPECT_THAT(seen.keys, testing::ElementsAre(Qt::Key_Tab));
    }
    EXPECT_THAT(output.Text(), Not(HasSubstr("OnKeyDown")));
    for (const int nCode : {37, 39, 65, 68}) {
        EXPECT_TRUE(platform::KeyState().IsKeyDown(nCode)) << nCode;
    }
}

// The game's keys reach the game from whichever of its windows has the keyboard, the keypad's
// button after a click on it included; a chord with Ctrl or Alt types nothing.
TEST_F(MainDlgTest, TheGamesKeysReachTheGameFromEveryWindow) {
    struct Press {
        int nKey;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    struct Row {
        const char* pszWhat;
        std::vector<Press> presses;
        std::vector<int> entry;  // of the block waiting for 7, while it lives
        bool bChecked = false;   // 7 was checked: the block is gone
        bool bPaused = false;
    };
    const Row rows[] = {
        {"a digit", {{Qt::Key_7}}, {7}},
        {"a digit of the keypad", {{Qt::Key_7, Qt::KeypadModifier}}, {7}},
        {"a digit typed with Shift", {{Qt::Key_Ampersand, Qt::ShiftModifier}}, {7}},
        {"Alt and a digit", {{Qt::Key_7, Qt::AltModifier}}, {}},
        {"Ctrl and a digit", {{Qt::Key_7, Qt::ControlModifier}}, {}},
        {"BackSpace", {{Qt::Key_1}, {Qt::Key_Backspace}}, {}},
        {"Ctrl and BackSpace", {{Qt::Key_1}, {Qt::Key_Backspace, Qt::ControlModifier}}, {1}},
        {"Enter", {{Qt::Key_7}, {Qt::Key_Return}}, {}, true},
        {"the keypad's Enter", {{Qt::Key_7}, {Qt::Key_Enter, Qt::KeypadModifier}}, {}, true},
        {"Alt and Enter", {{Qt::Key_7}, {Qt::Key_Return, Qt::AltModifier}}, {7}},
        {"Pause", {{Qt::Key_Pause}}, {}, false, true},
        {"Ctrl and Pause", {{Qt::Key_Pause, Qt::ControlModifier}}, {}},
    };
    // The keypad's button that a click gave the focus.
    QPushButton* pClicked = Button(1003);
    QTest::mouseClick(pClicked, Qt::LeftButton);
    struct Window {
        const char* pszName;
        QWidget* pTarget;
        bool bKeepsEnter;  // the status window's Enter hides it
    };
    for (const Window& window :
         {Window{"main window", m_pDlg.get(), false},
          Window{"status window", &Dlg().Status(), true}, Window{"keypad", pClicked, false}}) {
        for (const Row& row : rows) {
            const bool bEnter = std::any_of(row.presses.begin(), row.presses.end(), [](auto p) {
                return p.nKey == Qt::Key_Return || p.nKey == Qt::Key_Enter;
            });
            if (bEnter && window.bKeepsEnter) {
                continue;
            }
            game::g_bUserPause = 0;
            Select(7, 1);
            for (const Press& press : row.presses) {
                QTest::keyClick(window.pTarget, static_cast<Qt::Key>(press.nKey), press.modifiers);
            }
            const game::BlockInfo& block = Dlg().Game()->m_pBlocks[3];
            EXPECT_EQ(block.bAlive == 0, row.bChecked) << window.pszName << ": " << row.pszWhat;
            if (!row.bChecked) {
                EXPECT_EQ(Entry(), row.entry) << window.pszName << ": " << row.pszWhat;
            }
            EXPECT_EQ(game::g_bUserPause != 0, row.bPaused)
                << window.pszName << ": " << row.pszWhat;
            Dlg().Game()->m_pBlocks[3].bAlive = 1;
        }
    }
    game::g_bUserPause = 0;
}

// A key is let go of by the code it was pressed with, even when a modifier or NumLock changed
// what it means before its release: else the paddle would keep moving.
TEST_F(MainDlgTest, AReleaseLetsGoOfTheCodeTheKeyWasPressedWith) {
    struct Row {
        int nPressed;
        Qt::KeyboardModifiers pressedWith;
        int nReleased;
        Qt::KeyboardModifiers releasedWith;
        quint32 nScanCode;
        int nCode;  // the code the press set
    };
    for (const Row& row : {
             Row{Qt::Key_A, Qt::NoModifier, Qt::Key_Adiaeresis, Qt::NoModifier, 38, 65},
             Row{Qt::Key_D, Qt::NoModifier, Qt::Key_ETH, Qt::NoModifier, 40, 68},
             Row{Qt::Key_4, Qt::KeypadModifier, Qt::Key_Left, Qt::KeypadModifier, 83, 100},
         }) {
        QKeyEvent press(QEvent::KeyPress, row.nPressed, row.pressedWith, row.nScanCode, 0, 0);
        QApplication::sendEvent(m_pDlg.get(), &press);
        ASSERT_TRUE(platform::KeyState().IsKeyDown(row.nCode)) << row.nCode;
        QKeyEvent release(QEvent::KeyRelease, row.nReleased, row.releasedWith, row.nScanCode, 0, 0);
        QApplication::sendEvent(m_pDlg.get(), &release);
        EXPECT_FALSE(platform::KeyState().IsKeyDown(row.nCode)) << row.nCode;
    }
}

TEST_F(MainDlgTest, KeypadDigitsReachTheGame) {
    const test::StdoutCapture output;
    Select(123, 3);
    for (int nDigit = 0; nDigit <= 9; ++nDigit) {
        Key(m_pDlg.get(), Qt::Key_0 + nDigit, Qt::KeypadModifier);
        EXPECT_THAT(Entry(), testing::ElementsAre(nDigit));
        Key(m_pDlg.get(), Qt::Key_Minus, Qt::KeypadModifier);  // keypad minus clears the entry
        EXPECT_THAT(Entry(), testing::IsEmpty());
    }
    EXPECT_THAT(output.Text(), HasSubstr("CMathwall2Dlg::OnKeyDown() nChar=0x00000060 \n"));
    EXPECT_THAT(output.Text(), HasSubstr("CMathwall2Dlg::OnKeyDown() nChar=0x00000069 \n"));
    EXPECT_THAT(output.Text(), HasSubstr("CMathwall2Dlg::OnKeyDown() nChar=0x0000006d \n"));
}

TEST_F(MainDlgTest, EnterChecksAndNeverCloses) {
    const test::StdoutCapture output;
    Select(7, 1);
    Key(m_pDlg.get(), Qt::Key_7);
    Key(m_pDlg.get(), Qt::Key_Return);
    Pump();
    EXPECT_EQ(Dlg().Game()->m_pBlocks[3].bAlive, 0);
    EXPECT_TRUE(m_pDlg->isVisible());
    Key(m_pDlg.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(m_pDlg->isVisible());
    EXPECT_THAT(output.Text(), HasSubstr("CMathwall2Dlg::OnOK()\n"));
}

TEST_F(MainDlgTest, StatusLineFollowsTheGame) {
    Pump();
    auto* pText = Dlg().Status().findChild<QLabel*>(QStringLiteral("1015"));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->text(), QStringLiteral("Stage:1, Level:1, 正解:0, 不正解:0"));
    platform::IWindow& window = *Dlg().Game()->m_hWnd;
    for (const auto& [wParam, lParam] :
         std::vector<std::pair<std::uintptr_t, std::intptr_t>>{{2, 0}, {2, 0}, {3, 0}, {0, 5}}) {
        window.Post(game::WM_GAME_STATUS, wParam, lParam);
    }
    EXPECT_EQ(pText->text(), QStringLiteral("Stage:1, Level:1, 正解:0, 不正解:0"))
        << "changed before the operation that posted was over";
    Pump();
    EXPECT_EQ(pText->text(), QStringLiteral("Stage:5, Level:1, 正解:2, 不正解:1"));
    window.Post(game::WM_GAME_STATUS, 4, 9);
    Pump();
    EXPECT_EQ(pText->text(), QStringLiteral("Stage:5, Level:1, 正解:2, 不正解:1"));
}

TEST_F(MainDlgTest, KeypadButtonsFeedTheSameCodesAsKeys) {
    Select(73, 2);
    Button(1002)->click();  // "7"
    Button(1010)->click();  // "3"
    EXPECT_THAT(Entry(), testing::ElementsAre(7, 3));
    Button(1014)->click();  // "BackSpace" clears the whole entry
    EXPECT_THAT(Entry(), testing::IsEmpty());
    const std::vector<std::pair<int, int>> digits = {{1012, 0}, {1008, 1}, {1009, 2}, {1010, 3},
                                                     {1004, 4}, {1006, 5}, {1007, 6}, {1002, 7},
                                                     {1003, 8}, {1005, 9}};
    for (const auto& [nId, nDigit] : digits) {
        Button(nId)->click();
        EXPECT_THAT(Entry(), testing::ElementsAre(nDigit)) << nId;
        Button(1014)->click();
    }
}

TEST_F(MainDlgTest, CloseButtonHidesTheKeypadAndTheMouseSteers) {
    ASSERT_TRUE(Dlg().Keypad().isVisible());
    Pump();
    Dlg().OnMouseMove({500, 10});
    EXPECT_EQ(Dlg().Game()->m_nPaddleX, 300);  // the keypad is showing: no mouse steering
    Button(1013)->click();
    Pump();
    EXPECT_FALSE(Dlg().Keypad().isVisible());
    Dlg().OnMouseMove({500, 10});
    EXPECT_EQ(Dlg().Game()->m_nPaddleX, 450);
    Dlg().OnShowKeypad();
    EXPECT_TRUE(Dlg().Keypad().isVisible());
}

TEST_F(MainDlgTest, NoResumesTheGameWhereItStood) {
    int nBallX = 0;
    int nBallLater = 0;
    const auto ballX = [this] { return Dlg().Game()->m_nBallX; };
    AnswerQuestion(QMessageBox::No, [&] {
        nBallX = ballX();
        Pump(200);
        nBallLater = ballX();
    });
    Dlg().OnCancel();
    EXPECT_EQ(nBallX, nBallLater);
    EXPECT_EQ(game::g_bQuitPause, 0);
    EXPECT_TRUE(m_pDlg->isVisible());
    ASSERT_TRUE(Dlg().Game());
    // The loop steps every 30 ms; a busy machine may keep it from the core for a while.
    const int nBefore = ballX();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ballX() == nBefore && std::chrono::steady_clock::now() < giveUp) {
        Pump(10);
    }
    EXPECT_NE(ballX(), nBefore);
}

TEST_F(MainDlgTest, YesReleasesEverythingInOrder) {
    AnswerQuestion(QMessageBox::Yes);
    Key(m_pDlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_pDlg->isVisible());
    EXPECT_EQ(Dlg().Game(), nullptr);
    EXPECT_FALSE(Dlg().LoopRunning());
    EXPECT_FALSE(Dlg().Keypad().IsWindow());
    EXPECT_FALSE(Dlg().Status().IsWindow());
    EXPECT_EQ(m_pDlg->result(), QDialog::Accepted);
}

// Only the letters of the status line are part of the window: the white around and between
// them lets the field show through.
TEST_F(MainDlgTest, StatusWindowIsSeeThroughWhereWhite) {
    Pump();
    app::CStatusDlg& status = Dlg().Status();
    const QRegion shape = status.mask();
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(status.width() - 1, status.height() / 2)));
    EXPECT_LT(shape.boundingRect().width(), status.width());
    QImage look(status.size(), QImage::Format_RGB32);
    status.render(&look);
    int nBlack = 0;
    for (const QRect& rect : shape) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                EXPECT_NE(look.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
                nBlack += look.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(nBlack, 20);
}

// A press on the keypad's background drags the main window; the keypad and the status line
// keep their places against it. A press on the keypad's frame does nothing.
TEST_F(MainDlgTest, DragOnTheKeypadMovesAllThree) {
    app::CSubDlg& keypad = Dlg().Keypad();
    // Small enough that the keypad has room beside it on the test's screen.
    m_pDlg->resize(400, 300);
    m_pDlg->move(10, 40);
    Pump();
    for (const auto& [inside, bMoves] : {std::pair{QPoint(1, 1), false},    // the frame
                                         std::pair{QPoint(5, 5), true}}) {  // the panel's border
        const QPoint mainBefore = m_pDlg->pos();
        const QPoint from = keypad.mapToGlobal(inside);
        const QPoint to = from + QPoint(50, 30);
        QMouseEvent press(QEvent::MouseButtonPress, inside, from, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&keypad, &press);
        QMouseEvent move(QEvent::MouseMove, keypad.mapFromGlobal(to), to, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&keypad, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, keypad.mapFromGlobal(to), to,
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&keypad, &release);
        Pump();
        EXPECT_EQ(m_pDlg->pos(), mainBefore + (bMoves ? QPoint(50, 30) : QPoint()));
        EXPECT_EQ(keypad.pos(), QPoint(m_pDlg->frameGeometry().right() + 1,
                                       m_pDlg->mapToGlobal(QPoint(0, 0)).y()));
        EXPECT_EQ(Dlg().Status().pos(), m_pDlg->mapToGlobal(QPoint(0, 0)));
    }
}

// Where there is no room beside the window on its screen, the keypad stands inside the
// window's right edge, and goes back out when there is room again; the status line stays put.
TEST_F(MainDlgTest, TheKeypadStaysOnTheScreen) {
    app::CSubDlg& keypad = Dlg().Keypad();
    const QRect screen = m_pDlg->screen()->availableGeometry();
    const struct {
        const char* what;
        QRect frame;   // where the main window's frame goes
        bool bInside;  // the keypad stands inside the window's right edge
    } cases[] = {
        {"room beside it", {10, 40, 400, 300}, false},
        {"at the screen's right edge", {screen.right() - 399, 40, 400, 300}, true},
        {"room again", {10, 40, 400, 300}, false},
        {"as wide as the screen", {screen.left(), 40, screen.width(), 300}, true},
        {"half past the screen's right edge", {screen.right() - 199, 40, 400, 300}, true},
    };
    for (const auto& c : cases) {
        m_pDlg->setGeometry(c.frame);
        Pump();
        const QPoint client = m_pDlg->mapToGlobal(QPoint(0, 0));
        const QRect pad = keypad.geometry();
        EXPECT_TRUE(screen.contains(pad)) << c.what;
        EXPECT_EQ(pad.top(), client.y()) << c.what;
        if (c.bInside) {
            EXPECT_EQ(pad.right(), std::min(client.x() + m_pDlg->width(), screen.right() + 1) - 1)
                << c.what;
        } else {
            EXPECT_EQ(pad.left(), m_pDlg->frameGeometry().right() + 1) << c.what;
        }
        EXPECT_EQ(Dlg().Status().pos(), client) << c.what;
    }
}

// The keypad has a raised dialog frame and no caption; inside it, the panel starts with its
// outermost colour, and the buttons stand on the panel.
TEST_F(MainDlgTest, TheKeypadStandsInADialogFrame) {
    app::CSubDlg& keypad = Dlg().Keypad();
    EXPECT_TRUE(keypad.windowFlags() & Qt::FramelessWindowHint);
    QImage look(keypad.size(), QImage::Format_RGB32);
    keypad.render(&look);
    const QPalette& palette = keypad.palette();
    const int nMiddle = keypad.height() / 2;
    EXPECT_EQ(look.pixel(0, nMiddle), palette.light().color().rgb());
    EXPECT_EQ(look.pixel(keypad.width() - 1, nMiddle), palette.shadow().color().rgb());
    EXPECT_EQ(look.pixel(2, nMiddle), palette.button().color().rgb());
    EXPECT_EQ(look.pixel(3, nMiddle), qRgb(100, 100, 255));
    EXPECT_EQ(look.pixel(keypad.width() - 4, nMiddle), qRgb(100, 100, 255));
    EXPECT_EQ(look.pixel(keypad.width() / 2, 3), qRgb(100, 100, 255));
    for (QPushButton* pButton : keypad.findChildren<QPushButton*>()) {
        EXPECT_TRUE(
            QRect(3, 3, keypad.width() - 6, keypad.height() - 6).contains(pButton->geometry()))
            << pButton->text().toStdString();
    }
}

// Escape never closes the status line, Enter does for the rest of the run; Escape closes the
// keypad.
TEST_F(MainDlgTest, EscapeAndEnterInTheCompanionWindows) {
    app::CStatusDlg& status = Dlg().Status();
    Key(&status, Qt::Key_Escape);
    EXPECT_TRUE(status.isVisible());
    Key(&status, Qt::Key_Return);
    EXPECT_FALSE(status.isVisible());

    app::CSubDlg& keypad = Dlg().Keypad();
    Key(&keypad, Qt::Key_Escape);
    EXPECT_FALSE(keypad.isVisible());
}

// On the keypad, Enter checks the answer after a click on a digit, and presses the button that
// Tab went to; Space presses the focused button either way.
TEST_F(MainDlgTest, EnterOnTheKeypadChecksUnlessTheKeyboardChoseTheButton) {
    app::CSubDlg& keypad = Dlg().Keypad();
    keypad.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&keypad));
    Select(6, 1);
    QTest::mouseClick(Button(1007), Qt::LeftButton);  // "6"
    ASSERT_EQ(QApplication::focusWidget(), Button(1007));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Dlg().Game()->m_pBlocks[3].bAlive, 0) << "Enter after a click checks";

    Select(5, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_THAT(Entry(), testing::ElementsAre(6)) << "Space presses the clicked button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Button(1008));  // "1", next in reading order
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_THAT(Entry(), testing::ElementsAre(6, 1)) << "Enter presses the button Tab went to";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Button(1007));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_THAT(Entry(), testing::ElementsAre(6, 1, 6)) << "and the one Shift+Tab went to";
    EXPECT_TRUE(keypad.isVisible());
}

// Window managers see an ordinary main window, with no box they would keep above the program's
// other windows, and two companions that belong to it.
TEST_F(MainDlgTest, AnOrdinaryMainWindowOwningItsCompanions) {
    EXPECT_EQ(m_pDlg->windowType(), Qt::Window);
    EXPECT_EQ(m_pDlg->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const Qt::WindowFlags flags = m_pDlg->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    for (QWidget* pCompanion :
         {static_cast<QWidget*>(&Dlg().Status()), static_cast<QWidget*>(&Dlg().Keypad())}) {
        EXPECT_EQ(pCompanion->windowType(), Qt::Tool);
        ASSERT_NE(pCompanion->windowHandle(), nullptr);
        EXPECT_EQ(pCompanion->windowHandle()->transientParent(), m_pDlg->windowHandle());
    }
}

// Notes whether the companions were showing when the main window was first painted.
class FirstPaintWatch final : public QObject {
  public:
    explicit FirstPaintWatch(app::CMathwall2Dlg& dlg) : m_dlg(dlg) { dlg.installEventFilter(this); }
    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint && !bPainted) {
            bPainted = true;
            bCompanionsBefore = m_dlg.Status().isVisible() || m_dlg.Keypad().isVisible();
        }
        return false;
    }
    bool bPainted = false;
    bool bCompanionsBefore = false;

  private:
    app::MainDlgTestAccess m_dlg;
};

// The status line and the keypad show right after the main window's first frame, not before
// it: making them would hold the frame up.
TEST(MainDlgStartTest, TheCompanionsFollowTheMainWindowsFirstFrame) {
    game::g_bUserPause = 0;
    game::g_bQuitPause = 0;
    app::CMathwall2Dlg dlg;
    const app::MainDlgTestAccess in(dlg);
    const FirstPaintWatch watch(dlg);
    dlg.show();
    EXPECT_FALSE(in.Status().isVisible());
    EXPECT_FALSE(in.Keypad().isVisible());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!in.Keypad().isVisible() && std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
    }
    ASSERT_TRUE(watch.bPainted);
    EXPECT_FALSE(watch.bCompanionsBefore);
    EXPECT_TRUE(in.Status().isVisible());
    EXPECT_TRUE(in.Keypad().isVisible());
}

TEST_F(MainDlgTest, DoModalReturnsOnceThePlayerHasQuit) {
    bool bQuestionAsked = false;
    QTimer::singleShot(0, [this, &bQuestionAsked] {
        AnswerQuestion(QMessageBox::Yes, [&bQuestionAsked] { bQuestionAsked = true; });
        Dlg().OnCancel();
    });
    EXPECT_EQ(m_pDlg->DoModal(), QDialog::Accepted);
    EXPECT_TRUE(bQuestionAsked);
    EXPECT_EQ(Dlg().Game(), nullptr);
}

// Keys reach the game again after every box and after the keypad's close button, without a
// click on the main window.
TEST_F(MainDlgTest, TheKeyboardComesBackToTheMainWindow) {
    m_pDlg->activateWindow();
    Pump();
    ASSERT_EQ(QApplication::activeWindow(), m_pDlg.get());
    AnswerQuestion(QMessageBox::No);
    Dlg().OnCancel();
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), m_pDlg.get()) << "after the quit question";
    QTimer::singleShot(0, [] {
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        QApplication::activeModalWidget()->close();
    });
    Dlg().OnAbout();
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), m_pDlg.get()) << "after the About box";
    Dlg().Keypad().activateWindow();
    Pump();
    Button(1013)->click();
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), m_pDlg.get()) << "after the keypad's close button";
    EXPECT_TRUE(m_pDlg->hasFocus());
}

// Where the window system cannot put the status window over the field, the main window draws
// the line itself at the same place, over the field, and keeps it up to date.
TEST_F(MainDlgTest, TheFieldShowsTheStatusLineWhereItsWindowCannotBePlaced) {
    game::g_bUserPause = 1;  // nothing moves between the pictures
    Pump(100);
    const QRect line = Dlg().Status().TextRect();
    const QImage field = m_pDlg->grab().toImage();
    Dlg().ShowStatusInField();
    Pump();
    EXPECT_FALSE(Dlg().Status().isVisible());
    const QImage shown = m_pDlg->grab().toImage();
    ASSERT_EQ(shown.size(), field.size());
    int nText = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == field.pixel(x, y)) {
                continue;
            }
            ASSERT_TRUE(line.contains(x, y)) << x << "," << y << " changed outside the line";
            nText += qGray(shown.pixel(x, y)) < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(nText, 30);
    Dlg().Game()->m_hWnd->Post(game::WM_GAME_STATUS, 2, 0);
    Pump();
    EXPECT_NE(m_pDlg->grab().toImage().copy(line), shown.copy(line));
}

TEST_F(MainDlgTest, TheQuitQuestionAsksWithYesAndNo) {
    AnswerQuestion(QMessageBox::No, [] {
        const auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_EQ(pBox->text(), QStringLiteral("終了しますか？"));
        EXPECT_EQ(pBox->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(pBox->buttons().size(), 2);
        EXPECT_EQ(pBox->defaultButton(), pBox->button(QMessageBox::Yes));
    });
    Dlg().OnCancel();
    EXPECT_TRUE(m_pDlg->isVisible());
}

// A right click on the field opens a menu only while the keypad is hidden; its one item shows the
// keypad again.
TEST_F(MainDlgTest, TheRightClickMenuBringsTheKeypadBack) {
    std::vector<QString> items;
    bool bOpened = false;
    const auto rightClick = [&] {
        items.clear();
        bOpened = false;
        QTimer::singleShot(0, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (pMenu == nullptr) {
                return;
            }
            bOpened = true;
            for (const QAction* pAction : pMenu->actions()) {
                items.push_back(pAction->text());
            }
            if (!pMenu->actions().isEmpty()) {
                pMenu->actions().front()->trigger();
            }
            pMenu->close();
        });
        const QPointF at(300, 300);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_pDlg->mapToGlobal(at),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_pDlg.get(), &release);
        Pump();
    };
    ASSERT_TRUE(Dlg().Keypad().isVisible());
    rightClick();
    EXPECT_FALSE(bOpened);
    Button(1013)->click();  // "×"
    ASSERT_FALSE(Dlg().Keypad().isVisible());
    rightClick();
    EXPECT_TRUE(bOpened);
    EXPECT_THAT(items, testing::ElementsAre(QStringLiteral("補助ウィンドウ")));
    EXPECT_TRUE(Dlg().Keypad().isVisible());
}

// The keypad is 81 by 119 dialog units of its 9-point font inside a frame 3 pixels wide, the
// status line 151 by 15 units of its 10-point font, and their controls stand where their
// templates put them.
TEST_F(MainDlgTest, TheKeypadAndTheStatusLineAreLaidOutInDialogUnits) {
    app::CSubDlg& keypad = Dlg().Keypad();
    EXPECT_EQ(QFontInfo(keypad.font()).pointSize(), 9);
    const QFontMetrics keypadFont(keypad.font());
    EXPECT_EQ(keypad.size(), test::TemplateSize(keypadFont, 81, 119) + QSize(6, 6));
    struct Place {
        int nId;
        QRect dialog;
    };
    for (const Place& place : {
             Place{1002, {14, 8, 17, 22}},
             Place{1003, {32, 8, 17, 22}},
             Place{1005, {49, 8, 17, 22}},
             Place{1004, {14, 30, 17, 22}},
             Place{1006, {32, 30, 17, 22}},
             Place{1007, {49, 30, 17, 22}},
             Place{1008, {14, 52, 17, 22}},
             Place{1009, {32, 52, 17, 22}},
             Place{1010, {49, 52, 17, 22}},
             Place{1012, {14, 75, 52, 18}},
             Place{1013, {71, 1, 9, 10}},
             Place{1014, {14, 94, 52, 17}},
         }) {
        const QRect& d = place.dialog;
        EXPECT_EQ(
            Button(place.nId)->geometry(),
            test::TemplateRect(keypadFont, d.x(), d.y(), d.width(), d.height()).translated(3, 3))
            << place.nId;
    }

    app::CStatusDlg& status = Dlg().Status();
    EXPECT_EQ(QFontInfo(status.font()).pointSize(), 10);
    const QFontMetrics statusFont(status.font());
    EXPECT_EQ(status.size(), test::TemplateSize(statusFont, 151, 15));
    EXPECT_EQ(status.TextRect(), test::TemplateRect(statusFont, 1, 0, 150, 12));
}

TEST(WindowPlacementTest, OnlyWaylandAndWestonsWindowManagerPlaceTheProgramsWindows) {
    struct Row {
        const char* pszPlatform;
        const char* pszWindowManager;
        bool bCanPlace;
    };
    for (const Row& row :
         {Row{"xcb", "Openbox", true}, Row{"xcb", "GNOME Shell", true}, Row{"xcb", "", true},
          Row{"xcb", "Weston WM", false}, Row{"wayland", "", false}, Row{"wayland-egl", "", false},
          Row{"offscreen", "", true}, Row{"windows", "", true}}) {
        EXPECT_EQ(app::CanPlaceOwnWindows(QString::fromLatin1(row.pszPlatform),
                                          QString::fromLatin1(row.pszWindowManager)),
                  row.bCanPlace)
            << row.pszPlatform << " " << row.pszWindowManager;
    }
}

}  // namespace
