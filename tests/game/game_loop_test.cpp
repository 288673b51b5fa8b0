#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <tuple>
#include <vector>

#include "game/game_loop.h"
#include "game/key_codes.h"
#include "platform/key_state.h"
#include "platform/random.h"
#include "tests/support/game_fixture.h"
#include "tests/support/loop_thread.h"

namespace {

class GameLoopTest : public test::GameFixture {
  protected:
    void SetUp() override {
        MakeGame();
        SetupStage(0);
    }
    // Runs the loop on this thread for nPasses passes.
    void RunPasses(int nPasses) {
        int nLeft = nPasses;
        m_pGame->m_bRunning = 1;
        m_clock.SetSleepHook([this, &nLeft](int) {
            if (--nLeft == 0) {
                m_pGame->m_bRunning = 0;
            }
        });
        game::RunGameLoop(*m_pGame);
        m_clock.SetSleepHook({});
    }
    void SetPaddle(int x) {
        auto lock = m_pGame->LockState();
        m_pGame->m_nPaddleX = x;
    }
    // The questions of the stage, in table order.
    [[nodiscard]] std::vector<std::tuple<int, int, int>> Questions() const {
        auto lock = m_pGame->LockState();
        std::vector<std::tuple<int, int, int>> questions;
        for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
            questions.emplace_back(Block(i).nOp, Block(i).nOperand1, Block(i).nOperand2);
        }
        return questions;
    }
    static void Hold(std::initializer_list<unsigned> keys) {
        platform::KeyState().ReleaseAll();
        for (const unsigned nKey : keys) {
            platform::KeyState().SetKeyDown(static_cast<int>(nKey), true);
        }
    }
};

TEST_F(GameLoopTest, PassStepsPollsTheKeysAndAsksForARepaint) {
    struct Row {
        std::initializer_list<unsigned> keys;
        int nFrom = 0;
        int nTo = 0;
    };
    using game::kVkA;
    using game::kVkD;
    using game::kVkLeft;
    using game::kVkRight;
    for (const Row& row :
         {Row{{kVkLeft, kVkA}, 300, 280}, Row{{kVkRight, kVkD}, 300, 320},
          Row{{kVkLeft, kVkRight}, 0, 10}, Row{{kVkA, kVkD}, 300, 300}, Row{{}, 300, 300}}) {
        Hold(row.keys);
        SetPaddle(row.nFrom);
        const int nBallX = m_pGame->m_nBallX;
        const int nRepaints = m_pWindow->RepaintRequests();
        RunPasses(1);
        EXPECT_EQ(m_pGame->m_nPaddleX, row.nTo) << row.nFrom;
        EXPECT_EQ(m_pGame->m_nBallX, nBallX + 5);
        EXPECT_EQ(m_pWindow->RepaintRequests(), nRepaints + 1);
    }
    EXPECT_EQ(m_clock.Sleeps(), std::vector<int>(5, 30));
}

TEST_F(GameLoopTest, PausesStopStepsKeysAndRepaintsButNotThePassPause) {
    Hold({game::kVkLeft});
    for (std::atomic<int>* pFlag : {&game::g_bUserPause, &game::g_bQuitPause}) {
        *pFlag = 1;
        const int nBallX = m_pGame->m_nBallX;
        RunPasses(3);
        EXPECT_EQ(m_pGame->m_nBallX, nBallX);
        EXPECT_EQ(m_pGame->m_nPaddleX, 300);
        EXPECT_EQ(m_pWindow->RepaintRequests(), 0);
        *pFlag = 0;
    }
    EXPECT_EQ(m_clock.Sleeps(), std::vector<int>(6, 30));
}

// The keys are polled after the step: a paddle that a key brings under the ball in this pass
// comes too late to catch it.
TEST_F(GameLoopTest, ThePaddleKeysActAfterTheStep) {
    SetPaddle(310);
    PlaceBall(275, 375, true, true);  // at (280, 380) after the step, its right edge at 300
    Hold({game::kVkLeft});
    RunPasses(1);
    EXPECT_EQ(m_pGame->m_nPaddleX, 300);
    EXPECT_EQ(m_pGame->m_nBallY, 380);
    EXPECT_EQ(m_pGame->m_bBallDown, 1);
    EXPECT_THAT(Cues(), testing::IsEmpty());
}

// From the second stage on the questions are drawn on the loop thread, from a generator it seeds
// with the tick count when it starts: games started at different moments ask different ones.
TEST_F(GameLoopTest, TheLoopThreadSeedsItsOwnGenerator) {
    std::vector<std::vector<std::tuple<int, int, int>>> asked;
    for (int nGame = 0; nGame < 2; ++nGame) {
        SetupStage(0);
        KeepOnly({});  // the first step clears the stage
        m_clock.Sleep(977 * nGame);
        const std::uint32_t nTicks = m_clock.TickCount();
        m_clock.SetSleepHook([this](int nMilliseconds) {
            if (nMilliseconds != game::kStageClearWait) {
                m_pGame->m_bRunning = 0;
            }
        });
        std::thread loop = test::StartLoopThread(*m_pGame);
        loop.join();
        m_clock.SetSleepHook({});
        ASSERT_EQ(m_pGame->m_nStage, 1);
        asked.push_back(Questions());
        // The same stage drawn here from a generator seeded with that tick count.
        platform::SeedRandom(nTicks);
        SetupStage(1);
        EXPECT_EQ(Questions(), asked.back()) << "game " << nGame;
    }
    EXPECT_NE(asked[0], asked[1]);
}

}  // namespace
