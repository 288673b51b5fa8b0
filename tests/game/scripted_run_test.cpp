#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/random.h"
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
    const std::vector<int> sleeps = m_clock.Sleeps();
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), game::kStageClearWait), 3);
    EXPECT_EQ(m_pGame->m_nBlockCount, 20);
    EXPECT_EQ(m_pGame->m_nLevel, 2);
}

}  // namespace
