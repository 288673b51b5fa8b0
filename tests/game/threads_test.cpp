#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "game/key_codes.h"
#include "platform/key_state.h"
#include "tests/support/game_fixture.h"
#include "tests/support/loop_thread.h"

namespace {

class ThreadsTest : public test::GameFixture {};

// The loop thread steps while this thread answers, steers and pauses; then the game is
// stopped while the loop thread sits in a stage-clear wait. Run under ThreadSanitizer.
TEST_F(ThreadsTest, PlayThenStopDuringTheStageClearWait) {
    MakeGame();
    SetupStage(0);
    std::atomic<bool> bInWait{false};
    std::atomic<bool> bTableKeptThroughWait{false};
    m_clock.SetSleepHook([&](int nMilliseconds) {
        if (nMilliseconds != game::kStageClearWait) {
            std::this_thread::yield();
            return;
        }
        bInWait = true;
        while (m_pGame->m_bRunning) {
            std::this_thread::yield();
        }
        auto lock = m_pGame->LockState();
        bTableKeptThroughWait = m_pGame->m_pBlocks != nullptr;
    });
    std::thread loop = test::StartLoopThread(*m_pGame);

    // Five answers, however long a busy machine keeps the loop thread from stepping the ball
    // into the blocks, within reason.
    int nAnswered = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; nAnswered < 5 && std::chrono::steady_clock::now() < giveUp; ++i) {
        int nAnswer = -1;
        {
            auto lock = m_pGame->LockState();
            m_pGame->m_dScaleX = 1.0;
            if (m_pGame->m_nSelected >= 0) {
                nAnswer = Block(m_pGame->m_nSelected).nAnswer;
            }
        }
        m_pGame->MovePaddleToMouse(i % 700, 0);
        platform::KeyState().SetKeyDown(static_cast<int>(game::kVkLeft), i % 3 == 0);
        if (nAnswer >= 0) {
            Type(nAnswer);
            m_pGame->OnKey(game::kVkReturn);
            ++nAnswered;
        }
        if (i % 500 == 0) {
            m_pGame->OnKey(game::kVkPause);
        }
        std::this_thread::yield();
    }
    game::g_bUserPause = 0;

    // What the game reported adds up to what happened on the field: every right answer removed
    // its block, and each answer was told once and heard once. An answer typed just as the ball
    // moved the selection may have been checked against another block, or not at all.
    {
        auto lock = m_pGame->LockState();
        int nRemoved = 0;
        for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
            nRemoved += Block(i).bAlive ? 0 : 1;
        }
        const auto told = [this](int nCode) {
            const std::vector<platform::PostedMessage> status = StatusMessages();
            return std::count(status.begin(), status.end(), test::Status(nCode, 0));
        };
        const std::vector<int> cues = Cues();
        const auto heard = [&cues](int nCue) { return std::count(cues.begin(), cues.end(), nCue); };
        EXPECT_EQ(told(game::STATUS_CORRECT), nRemoved);
        EXPECT_EQ(heard(game::IDR_WAVE_CORRECT), nRemoved);
        EXPECT_EQ(heard(game::IDR_WAVE_WRONG), told(game::STATUS_WRONG));
        EXPECT_GE(nRemoved, 1);
        EXPECT_LE(nRemoved + told(game::STATUS_WRONG), nAnswered);
        EXPECT_GE(m_pGame->m_nPaddleX, 0);
        EXPECT_LE(m_pGame->m_nPaddleX, m_pGame->m_nWidth - 100);
    }

    int nStage = 0;
    {
        auto lock = m_pGame->LockState();
        nStage = m_pGame->m_nStage;
        for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
            Block(i).bAlive = 0;
        }
    }
    while (!bInWait) {
        std::this_thread::yield();
    }
    m_pGame->StopAndFreeBlocks();
    EXPECT_TRUE(bTableKeptThroughWait);
    EXPECT_EQ(m_pGame->m_bRunning, 0);  // the stage set-up after the wait did not restart it
    EXPECT_EQ(m_pGame->m_nStage, nStage + 1);
    EXPECT_EQ(m_pGame->m_pBlocks, nullptr);
    loop.join();
}

TEST_F(ThreadsTest, StopWhilePlaying) {
    MakeGame();
    SetupStage(0);
    std::thread loop = test::StartLoopThread(*m_pGame);
    while (m_clock.Sleeps().size() < 100) {
        std::this_thread::yield();
    }
    m_pGame->StopAndFreeBlocks();
    EXPECT_EQ(m_pGame->m_pBlocks, nullptr);
    loop.join();
}

}  // namespace
