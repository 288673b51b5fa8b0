#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

#include "app/main_dlg.h"
#include "app/spoken_line.h"
#include "app/sub_dlg.h"
#include "game/constants.h"
#include "game/globals.h"
#include "tests/support/main_dlg_access.h"

namespace {

class MainDlgAccessibleTest : public testing::Test {
  protected:
    void SetUp() override {
        // The loop stands still: the test makes every frame itself.
        game::g_bUserPause = 1;
        m_pDlg = std::make_unique<app::CMathwall2Dlg>();
        m_pDlg->show();
        QApplication::processEvents();
        Frame();
    }
    void TearDown() override {
        m_pDlg.reset();
        game::g_bUserPause = 0;
    }
    [[nodiscard]] app::MainDlgTestAccess Dlg() const { return app::MainDlgTestAccess(*m_pDlg); }
    [[nodiscard]] QAccessibleInterface* Part(QAccessible::Role role) const {
        QAccessibleInterface* pWindow = QAccessible::queryAccessibleInterface(m_pDlg.get());
        for (int i = 0; pWindow != nullptr && i < pWindow->childCount(); ++i) {
            if (pWindow->child(i)->role() == role) {
                return pWindow->child(i);
            }
        }
        return nullptr;
    }
    // Block nBlock asks 7 + 5 and is selected, as when the ball hits it.
    void SelectSevenPlusFive(int nBlock) {
        game::CGameField& game = *Dlg().Game();
        game.m_nSelected = nBlock;
        game::BlockInfo& block = game.m_pBlocks[static_cast<std::size_t>(nBlock)];
        block.bAlive = 1;
        block.nOp = game::OP_ADD;
        block.nOperand1 = 7;
        block.nOperand2 = 5;
        block.nAnswer = 12;
        block.nDigits = 2;
        block.nEntered = 0;
    }
    // Stage nStage + 1 begins.
    void BeginStage(int nStage) {
        game::CGameField& game = *Dlg().Game();
        game.m_nStage = nStage;
        game.SetupStage();
    }
    void Type(Qt::Key key) { QTest::keyClick(m_pDlg.get(), key); }
    // The game handles what the key asked for, and the loop's next frame is made and painted.
    void Frame() {
        QApplication::processEvents();
        Dlg().OnRepaintRequest();
        QApplication::processEvents();
    }

    // What the window announced since the last call, as a screen reader finds it: the newest
    // announcements under the status line. The offscreen platform has no bridge to tell of them.
    std::vector<QString> Announced() {
        QAccessibleInterface* pStatus = Part(QAccessible::StatusBar);
        std::vector<QString> news;
        for (int i = pStatus->indexOfChild(m_pLastHeard) + 1; i < pStatus->childCount(); ++i) {
            news.push_back(pStatus->child(i)->text(QAccessible::Name));
        }
        if (pStatus->childCount() > 0) {
            m_pLastHeard = pStatus->child(pStatus->childCount() - 1);
        }
        return news;
    }

    std::unique_ptr<app::CMathwall2Dlg> m_pDlg;
    const QAccessibleInterface* m_pLastHeard = nullptr;
};

TEST_F(MainDlgAccessibleTest, TheFieldReadsEachQuestionLineAsItIsDrawn) {
    QAccessibleInterface* pField = Part(QAccessible::StaticText);
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->text(QAccessible::Name), QString());
    EXPECT_EQ(pField->parent(), QAccessible::queryAccessibleInterface(m_pDlg.get()));
    EXPECT_TRUE(pField->state().readOnly);

    const QString strAsked = QStringLiteral("7 ＋ 5 = ");
    struct Step {
        std::function<void()> act;
        QString line;  // what the field reads after the next frame
    };
    const auto nothing = [] {};
    const std::vector<Step> steps = {
        {[this] { SelectSevenPlusFive(3); }, strAsked},  // the ball selected a block
        {[this] { Dlg().OnKeyDown(49); }, strAsked + QStringLiteral("1")},
        {[this] { Dlg().OnKeyDown(8); }, strAsked},  // the entry taken back
        {[this] { Dlg().OnKeyDown(49); }, strAsked + QStringLiteral("1")},
        // A complete answer shows for a frame before it is checked: 13 is wrong, and the entry
        // is cleared.
        {[this] { Dlg().OnKeyDown(51); }, strAsked + QStringLiteral("13")},
        {nothing, strAsked},
        {[this] { Dlg().OnKeyDown(49); }, strAsked + QStringLiteral("1")},
        {[this] { Dlg().OnKeyDown(50); }, strAsked + QStringLiteral("12")},
        {nothing, QString()},  // 12 is right: the block is gone
    };
    for (const Step& step : steps) {
        step.act();
        Frame();
        EXPECT_EQ(pField->text(QAccessible::Name), step.line) << step.line.toStdString();
    }
}

// Spoken as it happens: the question of each block the ball selects, once however long it
// stays, each verdict, and a stage or level that changes; F2 reads the counters and the line.
TEST_F(MainDlgAccessibleTest, AScreenReaderIsGivenTheQuestionsTheVerdictsAndTheStages) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<QString> spoken;  // what it announced, in order
    };
    const auto typed = [this](std::initializer_list<Qt::Key> keys) {
        // The list's own array lasts only as long as the expression that makes it.
        return [this, typing = std::vector<Qt::Key>(keys)] {
            for (const Qt::Key key : typing) {
                Type(key);
                Frame();
            }
        };
    };
    const std::vector<Step> steps = {
        {"the ball selects a block", [this] { SelectSevenPlusFive(3); }, {"7 + 5 ="}},
        {"a digit typed", typed({Qt::Key_1}), {}},
        {"the counters asked for",
         typed({Qt::Key_F2}),
         {"ステージ 1, レベル 1, せいかい 0, ふせいかい 0, 7 + 5 = 1"}},
        {"a wrong answer", typed({Qt::Key_3}), {"ふせいかい"}},
        {"another block with the same question", [this] { SelectSevenPlusFive(5); }, {"7 + 5 ="}},
        {"a right answer", typed({Qt::Key_1, Qt::Key_2}), {"せいかい"}},
        {"the counters asked for with no block selected",
         typed({Qt::Key_F2}),
         {"ステージ 1, レベル 1, せいかい 1, ふせいかい 1"}},
        {"the same stage set up again", [this] { BeginStage(0); }, {}},
        {"the next stage, at the same level", [this] { BeginStage(1); }, {"ステージ 2"}},
        {"a stage of the next level", [this] { BeginStage(3); }, {"ステージ 4", "レベル 2"}},
    };
    // As a screen reader does, before anything happens.
    ASSERT_NE(Part(QAccessible::StatusBar), nullptr);
    for (const Step& step : steps) {
        step.act();
        Frame();
        EXPECT_EQ(Announced(), step.spoken) << step.what;
    }
}

TEST_F(MainDlgAccessibleTest, OnlyTheLastFewAnnouncementsStay) {
    QAccessibleInterface* pStatus = Part(QAccessible::StatusBar);
    ASSERT_NE(pStatus, nullptr);
    for (int i = 0; i < 30; ++i) {
        Type(Qt::Key_F2);
    }
    EXPECT_GT(pStatus->childCount(), 0);
    EXPECT_LE(pStatus->childCount(), 8);
    for (int i = 0; i < pStatus->childCount(); ++i) {
        EXPECT_EQ(pStatus->child(i)->role(), QAccessible::Notification);
        EXPECT_EQ(pStatus->child(i)->parent(), pStatus);
    }
    EXPECT_EQ(pStatus->text(QAccessible::Name),
              QStringLiteral("Stage:1, Level:1, 正解:0, 不正解:0"));
}

// A player who cannot see the keypad goes through it with Tab, in reading order, and hears
// what each button does.
TEST_F(MainDlgAccessibleTest, TabGoesThroughEveryKeypadButtonInReadingOrder) {
    Dlg().OnShowKeypad();
    app::CSubDlg& keypad = Dlg().Keypad();
    QApplication::processEvents();
    keypad.activateWindow();
    const auto buttons = keypad.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 12);
    buttons.front()->setFocus();
    QStringList order;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        auto* pFocused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(pFocused, nullptr);
        order << QAccessible::queryAccessibleInterface(pFocused)->text(QAccessible::Name);
        QTest::keyClick(pFocused, Qt::Key_Tab);
    }
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("とじる 7 8 9 4 5 6 1 2 3 0 BackSpace"));
    EXPECT_EQ(QApplication::focusWidget(), buttons.front()) << "Tab comes round again";
}

// Voices skip the field's full-width signs; they read the plain ones.
TEST(SpokenLineTest, GivesTheVoiceSignsItReads) {
    const struct {
        const char* drawn;
        const char* line;
        const char* question;
    } cases[] = {
        {"7 ＋ 5 = 12", "7 + 5 = 12", "7 + 5 ="},
        {"8 － 3 = ", "8 − 3 =", "8 − 3 ="},
        {"9 × 8 = 7", "9 × 8 = 7", "9 × 8 ="},
        {"12 ÷ 3 = ", "12 ÷ 3 =", "12 ÷ 3 ="},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::SpokenLine(QString::fromUtf8(c.drawn)), QString::fromUtf8(c.line))
            << c.drawn;
        EXPECT_EQ(app::SpokenQuestion(QString::fromUtf8(c.drawn)), QString::fromUtf8(c.question))
            << c.drawn;
    }
}

}  // namespace
