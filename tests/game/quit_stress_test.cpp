// The real game loop started and stopped again and again, at random moments: in the middle of
// play, inside the stage-clear wait, and inside the stage set-up that follows the wait.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "game/key_codes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/loop_thread.h"

namespace {

using std::chrono::microseconds;

constexpr unsigned kSeed = 20240607;
constexpr int kRounds = 500;
// Only against a hang: a stop is given this long before the test gives up.
constexpr std::chrono::seconds kHangGuard{30};

// The window the game talks to. It notes the stages the game sets up, and how many of them it
// is told of with the game stopped: the stage is posted right after the set-up lets go of the
// state lock, and a set-up that finds the game stopped leaves the running flag clear. A stop
// that comes between a set-up and its post counts too.
class ProbeWindow final : public platform::IWindow {
  public:
    // From now on; the set-ups made before the game first runs find it not running yet.
    void Watch(const game::CGameField& game) { m_pGame = &game; }

    [[nodiscard]] platform::Size ClientSize() const override { return {684, 441}; }
    [[nodiscard]] bool Exists() const override { return true; }
    void Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (m_pGame == nullptr || nMsg != game::WM_GAME_STATUS || wParam != game::STATUS_STAGE) {
            return;
        }
        m_nLastStage = static_cast<int>(lParam);
        if (m_pGame->m_bRunning == 0) {
            ++m_nSetupsAfterStop;
        }
    }
    void RequestRepaint() override {}

    [[nodiscard]] int LastStage() const { return m_nLastStage; }
    [[nodiscard]] int SetupsAfterStop() const { return m_nSetupsAfterStop; }

  private:
    const game::CGameField* m_pGame = nullptr;
    std::atomic<int> m_nLastStage{0};
    std::atomic<int> m_nSetupsAfterStop{0};
};

// Where a round aims its stop.
enum class Aim : std::uint8_t { kPlay, kInWait, kAfterWait };
constexpr std::array<const char*, 3> kAimNames{"play", "in the wait", "after the wait"};

void SpinFor(microseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
    }
}

void Await(const std::atomic<bool>& bFlag) {
    while (!bFlag) {
        std::this_thread::yield();
    }
}

class QuitStressTest : public test::GameFixture {};

// Each round plays a fresh game: a stop is final, the table it frees never comes back, so a
// game object cannot be started twice. A round aimed at the wait or the set-up after it starts
// with every block gone, so that the loop's first step clears the stage.
TEST_F(QuitStressTest, StopsStandWhereverTheyLand) {
    std::printf("quit stress: seed %u, %d rounds\n", kSeed, kRounds);
    std::mt19937 random(kSeed);
    const auto pick = [&random](int nFrom, int nTo) {
        return std::uniform_int_distribution<int>(nFrom, nTo)(random);
    };
    int nInWait = 0;
    int nInSetup = 0;         // after the wait, before the new stage was set up
    int nBeforeLostBall = 0;  // in a pass whose lost ball set the stage up again
    int nElsewhere = 0;

    for (int nRound = 0; nRound < kRounds; ++nRound) {
        // The first round stops in the wait, after which the set-up certainly finds the game
        // stopped: a set-up that starts it again fails that round, before one aimed elsewhere
        // could hang on it unseen.
        const auto picked = static_cast<Aim>(pick(0, 2));
        const Aim aim = nRound == 0 ? Aim::kInWait : picked;
        const int nStage = pick(0, 30);
        const int nPasses = pick(1, 300);
        const microseconds delay{pick(0, 200)};
        const microseconds hold{pick(0, 50)};
        // After the wait, the stop may hold the state lock as soon as the wait is over, so that
        // the set-up stops at its first use of the lock. On a busy core the set-up otherwise
        // runs to its end before the stopping thread is given the core again.
        const bool bHoldSetup = aim == Aim::kAfterWait && pick(0, 1) == 1;
        SCOPED_TRACE(testing::Message()
                     << "round " << nRound << ", aimed " << kAimNames[static_cast<std::size_t>(aim)]
                     << ", stage " << nStage);

        auto pWindow = std::make_shared<ProbeWindow>();
        m_pGame = std::make_unique<game::CGameField>(pWindow);
        game::CGameField& game = *m_pGame;
        {
            auto lock = game.LockState();
            game.m_nStage = nStage;
        }
        game.SetupStage();
        if (aim != Aim::kPlay) {
            auto lock = game.LockState();
            for (int i = 0; i < game.m_nBlockCount; ++i) {
                Block(i).bAlive = 0;
            }
        }
        pWindow->Watch(game);

        std::atomic<int> nPassesMade{0};
        std::atomic<bool> bInWait{false};
        std::atomic<bool> bWaitOver{false};
        std::atomic<bool> bSetupHeld{false};
        std::atomic<bool> bStopSeen{false};
        std::atomic<std::uint32_t> nStopTick{0};
        std::atomic<bool> bRestarted{false};
        m_clock.SetSleepHook([&](int nMilliseconds) {
            const bool bWait = nMilliseconds == game::kStageClearWait;
            if (bWait) {
                bInWait = true;
                if (aim == Aim::kInWait) {
                    while (game.m_bRunning) {
                        std::this_thread::yield();
                    }
                    SpinFor(hold);  // the stop waits meanwhile for the loop to leave
                }
            } else {
                ++nPassesMade;
            }
            // A set-up that found the game stopped must leave it stopped: only a stop clears the
            // flag, so once a pause has found it clear, it stays so. If a set-up set it again,
            // the loop is stopped here, so that the round fails instead of hanging.
            if (bStopSeen && game.m_bRunning != 0) {
                bRestarted = true;
                game.m_bRunning = 0;
            }
            // The fake time from the start of the first pause that found the game stopped.
            if (!bStopSeen && game.m_bRunning == 0) {
                nStopTick = m_clock.TickCount() - static_cast<std::uint32_t>(nMilliseconds);
                bStopSeen = true;
            }
            if (bWait) {
                bWaitOver = true;
                if (bHoldSetup) {
                    Await(bSetupHeld);
                }
            }
        });
        std::thread loop = test::StartLoopThread(game);
        std::future<void> stopped = std::async(std::launch::async, [&] {
            switch (aim) {
                case Aim::kPlay:
                    while (nPassesMade < nPasses) {
                        std::this_thread::yield();
                    }
                    break;
                case Aim::kInWait:
                    Await(bInWait);
                    break;
                case Aim::kAfterWait:
                    Await(bWaitOver);
                    break;
            }
            {
                std::unique_lock<std::mutex> held;
                if (bHoldSetup) {
                    held = game.LockState();
                    bSetupHeld = true;
                }
                SpinFor(delay);  // meanwhile a held set-up comes to the lock
            }
            game.StopAndFreeBlocks();
        });
        if (stopped.wait_for(kHangGuard) != std::future_status::ready) {
            std::fprintf(stderr, "quit stress: round %d hangs (seed %u)\n", nRound, kSeed);
            std::abort();
        }
        loop.join();
        m_clock.SetSleepHook({});

        EXPECT_FALSE(bRestarted) << "a stage set-up after the stop set the game running again";
        EXPECT_EQ(game.m_bRunning, 0);
        EXPECT_EQ(game.m_pBlocks, nullptr);
        EXPECT_EQ(game.m_nBlockCount, 0);
        const std::uint32_t nAfterStop = bStopSeen ? m_clock.TickCount() - nStopTick : 0;
        EXPECT_LE(nAfterStop,
                  static_cast<std::uint32_t>(game::kStageClearWait + game::g_nFrameDelay));
        if (aim != Aim::kPlay) {
            // The pass that cleared the stage went on to the end, set-up included.
            EXPECT_EQ(game.m_nStage, nStage + 1);
            EXPECT_EQ(pWindow->LastStage(), nStage + 2);
        }
        // The window may go on taking keys after a stop; they find no table.
        game.OnKey(game::kVk0 + 1);
        game.OnKey(game::kVkReturn);

        if (aim == Aim::kInWait) {
            EXPECT_EQ(pWindow->SetupsAfterStop(), 1);
            ++nInWait;
        } else if (pWindow->SetupsAfterStop() > 0) {
            (aim == Aim::kAfterWait ? nInSetup : nBeforeLostBall)++;
        } else {
            ++nElsewhere;
        }
        if (HasFailure()) {
            return;
        }
    }
    std::printf(
        "quit stress: stops in the stage-clear wait %d, in the set-up after it %d, in a pass "
        "before a lost ball's set-up %d, elsewhere %d\n",
        nInWait, nInSetup, nBeforeLostBall, nElsewhere);
    EXPECT_GT(nInWait, 0);
    EXPECT_GT(nInSetup, 0);
    EXPECT_GT(nElsewhere, 0);
}

}  // namespace
