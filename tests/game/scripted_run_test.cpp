#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/random.h"
#include "render/background.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"

namespace {

using game::WM_GAME_STATUS;

class ScriptedRunTest : public test::GameFixture {};

// A whole game from its first stage: the player steers, reads each selected question and
// types its answer, every fourth question wrong once, until three stages are cleared.
TEST_F(ScriptedRunTest, ClearsTheFirstThreeStages) {
    MakeGame();
    platform::SeedRandom(2024);
    m_pGame->SetupStage();
    test::HeadlessPlayer player(*m_pGame, {.nWrongEvery = 4});
    ASSERT_TRUE(player.PlayUntilStage(3, 200000)) << "stage " << m_pGame->m_nStage;

    std::vector<std::pair<std::uintptr_t, std::intptr_t>> stages;
    int nRight = 0;
    int nWrong = 0;
    for (const auto& message : m_pWindow->Messages()) {
        ASSERT_EQ(message.nMsg, WM_GAME_STATUS);
        if (message.wParam == game::STATUS_STAGE || message.wParam == game::STATUS_LEVEL) {
            stages.emplace_back(message.wParam, message.lParam);
        }
        nRight += message.wParam == game::STATUS_CORRECT ? 1 : 0;
        nWrong += message.wParam == game::STATUS_WRONG ? 1 : 0;
    }
    using Change = std::pair<std::uintptr_t, std::intptr_t>;
    EXPECT_THAT(stages,
                testing::ElementsAre(Change{0, 1}, Change{1, 1}, Change{0, 2}, Change{1, 1},
                                     Change{0, 3}, Change{1, 1}, Change{0, 4}, Change{1, 2}));
    // The player never misses, so every block of the three stages went by one right answer.
    EXPECT_EQ(nRight, 10 + 10 + 20);
    EXPECT_EQ(nRight, player.RightAnswers());
    EXPECT_EQ(nWrong, player.WrongAnswers());
    EXPECT_EQ(nWrong, nRight / 4);

    const std::vector<int> cues = Cues();
    const auto count = [&cues](int nCue) { return std::count(cues.begin(), cues.end(), nCue); };
    EXPECT_EQ(count(game::IDR_WAVE_CORRECT), nRight);
    EXPECT_EQ(count(game::IDR_WAVE_WRONG), nWrong);
    EXPECT_GE(count(game::IDR_WAVE_HIT), nRight);
    EXPECT_GT(count(game::IDR_WAVE_PADDLE), 0);
    EXPECT_EQ(m_pGame->m_nBlockCount, 20);
    EXPECT_EQ(m_pGame->m_nLevel, 2);
}

// The same kind of run with a paint after every step, as the window makes them; the first
// frame and the first frame with a question are saved as pictures, in a folder of the test's own,
// and checked.
TEST_F(ScriptedRunTest, PaintsEveryFrameOfTheFirstStage) {
    MakeGame();
    platform::SeedRandom(7);
    m_pGame->InitSurface();
    test::HeadlessPlayer player(*m_pGame);
    QImage frame(684, 441, QImage::Format_RGB32);
    const QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const QString strFirst = pictures.filePath(QStringLiteral("first_frame.png"));
    const QString strQuestion = pictures.filePath(QStringLiteral("question.png"));
    bool bQuestionSaved = false;
    const auto paint = [&] {
        QPainter painter(&frame);
        m_pGame->PaintTo(painter);
        painter.end();
        if (player.Frames() == 0) {
            ASSERT_TRUE(frame.save(strFirst));
        }
        if (!bQuestionSaved && m_pGame->m_nSelected >= 0) {
            ASSERT_TRUE(frame.save(strQuestion));
            bQuestionSaved = true;
        }
    };
    while (m_pGame->m_nStage < 1 && player.Frames() < 100000) {
        player.Frame(paint);
    }
    ASSERT_EQ(m_pGame->m_nStage, 1);

    const QImage first(strFirst);
    ASSERT_EQ(first.size(), QSize(684, 441));
    // The first step put the ball at (45, 375); ten yellow blocks in the first row; the paddle
    // where the player put it, out of the ball's way; the green background around them.
    EXPECT_EQ(first.pixel(55, 385), qRgb(255, 0, 0));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(first.pixel(70 + 60 * i, 130), qRgb(255, 255, 0)) << i;
    }
    EXPECT_EQ(first.pixel(660, 130), render::ComposeBackground(0, 684, 441).pixel(0, 130));
    EXPECT_EQ(first.pixel(634, 405), qRgb(0, 0, 255));
    EXPECT_EQ(first.pixel(10, 0), qRgb(200, 255, 200));
    EXPECT_EQ(first.pixel(10, 440), qRgb(50, 255, 50));

    const QImage question(strQuestion);
    ASSERT_EQ(question.size(), QSize(684, 441));
    int nRedBlocks = 0;
    for (int i = 0; i < 10; ++i) {
        nRedBlocks += question.pixel(70 + 60 * i, 130) == qRgb(255, 0, 0) ? 1 : 0;
    }
    EXPECT_EQ(nRedBlocks, 1);
    int nQuestionRed = 0;
    for (int y = 25; y < 90; ++y) {
        for (int x = 180; x < 684; ++x) {
            nQuestionRed += question.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(nQuestionRed, 300);
}

}  // namespace
