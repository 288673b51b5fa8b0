#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <functional>
#include <vector>

#include "app/main_dlg.h"
#include "game/constants.h"
#include "game/globals.h"
#include "tests/support/main_dlg_access.h"

namespace {

class FieldAccessibleTest : public testing::Test {
  protected:
    void SetUp() override {
        // The loop stands still: the test makes every frame itself.
        game::g_bUserPause = 1;
        m_pDlg = std::make_unique<app::CMathwall2Dlg>();
        m_pDlg->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        m_pDlg.reset();
        game::g_bUserPause = 0;
    }
    [[nodiscard]] app::MainDlgTestAccess Dlg() const { return app::MainDlgTestAccess(*m_pDlg); }
    QAccessibleInterface* Field() const {
        QAccessibleInterface* pWindow = QAccessible::queryAccessibleInterface(m_pDlg.get());
        for (int i = 0; pWindow != nullptr && i < pWindow->childCount(); ++i) {
            if (pWindow->child(i)->role() == QAccessible::StaticText) {
                return pWindow->child(i);
            }
        }
        return nullptr;
    }
    // Selects block 3 with the question 7 + 5.
    void SelectSevenPlusFive() {
        game::CGameField& game = *Dlg().Game();
        auto lock = game.LockState();
        game.m_nSelected = 3;
        game::BlockInfo& block = game.m_pBlocks[3];
        block.nOp = game::OP_ADD;
        block.nOperand1 = 7;
        block.nOperand2 = 5;
        block.nAnswer = 12;
        block.nDigits = 2;
        block.nEntered = 0;
    }
    // The game handles what the key asked for, and the loop's next frame is made and painted.
    void Frame() {
        QApplication::processEvents();
        Dlg().OnRepaintRequest();
        QApplication::processEvents();
    }

    std::unique_ptr<app::CMathwall2Dlg> m_pDlg;
};

// Qt tells assistive technology of changes only through a platform's bridge to it, which the
// offscreen platform has not: that the changes are told is checked on a real desktop bus.
TEST_F(FieldAccessibleTest, TheFieldReadsEachQuestionLineAsItIsDrawn) {
    QAccessibleInterface* pField = Field();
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
        {[this] { SelectSevenPlusFive(); }, strAsked},  // the ball selected a block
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

}  // namespace
