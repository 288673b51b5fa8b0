#include <gtest/gtest.h>

#include "game/game_loop.h"
#include "game/key_codes.h"
#include "platform/key_state.h"
#include "tests/support/game_fixture.h"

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
    using game::VK_A;
    using game::VK_D;
    using game::VK_LEFT;
    using game::VK_RIGHT;
    for (const Row& row :
         {Row{{VK_LEFT, VK_A}, 300, 280}, Row{{VK_RIGHT, VK_D}, 300, 320},
          Row{{VK_LEFT, VK_RIGHT}, 0, 10}, Row{{VK_A, VK_D}, 300, 300}, Row{{}, 300, 300}}) {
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
    Hold({game::VK_LEFT});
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

}  // namespace
