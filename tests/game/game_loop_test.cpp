#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/key_codes.h"
#include "platform/key_state.h"
#include "tests/support/game_fixture.h"

namespace {

using testing::ElementsAre;

class GameLoopTest : public test::GameFixture {
  protected:
    void SetUp() override {
        MakeGame();
        SetupStage(0);
        m_loop.emplace(*m_pGame);
    }
    // Runs nPasses passes as the window's timer does, the fake clock moved on by each wait a
    // pass asks for; returns those waits.
    std::vector<int> RunPasses(int nPasses) {
        std::vector<int> waits;
        for (int i = 0; i < nPasses; ++i) {
            const std::optional<int> nWait = m_loop->Pass();
            if (!nWait) {
                break;
            }
            waits.push_back(*nWait);
            m_clock.Advance(*nWait);
        }
        return waits;
    }
    static void Hold(std::initializer_list<unsigned> keys) {
        platform::KeyState().ReleaseAll();
        for (const unsigned nKey : keys) {
            platform::KeyState().SetKeyDown(static_cast<int>(nKey), true);
        }
    }

    std::optional<game::GameLoop> m_loop;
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
        m_pGame->m_nPaddleX = row.nFrom;
        const int nBallX = m_pGame->m_nBallX;
        const int nRepaints = m_pWindow->RepaintRequests();
        EXPECT_THAT(RunPasses(1), ElementsAre(30));
        EXPECT_EQ(m_pGame->m_nPaddleX, row.nTo) << row.nFrom;
        EXPECT_EQ(m_pGame->m_nBallX, nBallX + 5);
        EXPECT_EQ(m_pWindow->RepaintRequests(), nRepaints + 1);
    }
}

TEST_F(GameLoopTest, PausesStopStepsKeysAndRepaintsButNotThePassPause) {
    Hold({game::kVkLeft});
    for (int* pFlag : {&game::g_bUserPause, &game::g_bQuitPause}) {
        *pFlag = 1;
        const int nBallX = m_pGame->m_nBallX;
        EXPECT_THAT(RunPasses(3), ElementsAre(30, 30, 30));
        EXPECT_EQ(m_pGame->m_nBallX, nBallX);
        EXPECT_EQ(m_pGame->m_nPaddleX, 300);
        EXPECT_EQ(m_pWindow->RepaintRequests(), 0);
        *pFlag = 0;
    }
}

// The keys are polled after the step: a paddle that a key brings under the ball in this pass
// comes too late to catch it.
TEST_F(GameLoopTest, ThePaddleKeysActAfterTheStep) {
    m_pGame->m_nPaddleX = 310;
    PlaceBall(275, 375, true, true);  // at (280, 380) after the step, its right edge at 300
    Hold({game::kVkLeft});
    RunPasses(1);
    EXPECT_EQ(m_pGame->m_nPaddleX, 300);
    EXPECT_EQ(m_pGame->m_nBallY, 380);
    EXPECT_EQ(m_pGame->m_bBallDown, 1);
    EXPECT_THAT(Cues(), testing::IsEmpty());
}

// The pass whose step clears the stage plays that step's cue and stops there: no keys, no
// repaint. Three seconds later, a pause set meanwhile or not, the next pass sets up the next
// stage with its background and tells the window of it, then polls the keys and asks for the
// repaint; a pass that comes early does nothing and asks for the rest of the wait.
TEST_F(GameLoopTest, TheStageClearWaitIsThreeSecondsOfPassesThatDoNothing) {
    for (const bool bPausedMeanwhile : {false, true}) {
        SCOPED_TRACE(bPausedMeanwhile ? "paused meanwhile" : "not paused");
        MakeGame();
        m_pGame->InitSurface();
        m_loop.emplace(*m_pGame);
        KeepOnly({});
        PlaceBall(295, 375, true, true);  // the paddle bounces it in the clearing step
        Hold({game::kVkLeft});
        ForgetOutput();
        const QImage firstBackground = FieldBackground();

        EXPECT_EQ(m_loop->Pass(), 3000);
        EXPECT_THAT(Events(), ElementsAre("play " + std::to_string(game::IDR_WAVE_PADDLE)));
        EXPECT_EQ(m_pGame->m_nPaddleX, 300);
        EXPECT_EQ(m_pWindow->RepaintRequests(), 0);
        EXPECT_EQ(m_pGame->m_nStage, 0);

        game::g_bUserPause = bPausedMeanwhile ? 1 : 0;
        m_clock.Advance(2000);
        EXPECT_EQ(m_loop->Pass(), 1000);
        m_clock.Advance(999);
        EXPECT_EQ(m_loop->Pass(), 1);
        EXPECT_EQ(m_pGame->m_nStage, 0);
        EXPECT_EQ(m_pWindow->RepaintRequests(), 0);
        EXPECT_EQ(Events().size(), 1U);

        m_clock.Advance(1);
        EXPECT_EQ(m_loop->Pass(), 30);
        EXPECT_EQ(m_pGame->m_nStage, 1);
        EXPECT_EQ(m_pGame->m_nBlockCount, 10);
        EXPECT_EQ(m_pGame->m_nBallX, 40);  // the new stage's ball, not yet stepped
        EXPECT_NE(FieldBackground(), firstBackground);
        EXPECT_THAT(StatusMessages(), ElementsAre(test::Status(game::STATUS_STAGE, 2),
                                                  test::Status(game::STATUS_LEVEL, 1)));
        EXPECT_EQ(m_pGame->m_nPaddleX, 290);
        EXPECT_EQ(m_pWindow->RepaintRequests(), 1);
        // Then the passes go on as usual, or stand still for the pause.
        RunPasses(1);
        EXPECT_EQ(m_pGame->m_nBallX, bPausedMeanwhile ? 40 : 45);
        game::g_bUserPause = 0;
    }
}

// The stage-clear wait counts from the tick count as it was, across its wrap to zero.
TEST_F(GameLoopTest, TheWaitEndsAcrossTheTickCountsWrap) {
    while (m_clock.TickCount() < 0xFFFFFC18U) {  // a second before the wrap
        m_clock.Advance(
            static_cast<int>(std::min<std::uint32_t>(0xFFFFFC18U - m_clock.TickCount(), INT_MAX)));
    }
    KeepOnly({});
    EXPECT_EQ(m_loop->Pass(), 3000);
    m_clock.Advance(2000);  // past the wrap
    EXPECT_EQ(m_loop->Pass(), 1000);
    m_clock.Advance(1000);
    EXPECT_EQ(m_loop->Pass(), 30);
    EXPECT_EQ(m_pGame->m_nStage, 1);
}

// A stopped game ends the loop, in play or in the stage-clear wait, whose stage then never comes.
TEST_F(GameLoopTest, AStopEndsTheLoop) {
    for (const bool bInWait : {false, true}) {
        MakeGame();
        SetupStage(0);
        m_loop.emplace(*m_pGame);
        if (bInWait) {
            KeepOnly({});
        }
        RunPasses(1);
        m_pGame->StopAndFreeBlocks();
        m_clock.Advance(3000);
        EXPECT_EQ(m_loop->Pass(), std::nullopt) << bInWait;
        EXPECT_EQ(m_pGame->m_nStage, 0);
        EXPECT_EQ(m_pGame->m_bRunning, 0);
    }
}

}  // namespace
