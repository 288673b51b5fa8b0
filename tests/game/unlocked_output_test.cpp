// What the game tells its window and plays reaches them only once the state lock is free again:
// posting and starting a cue may wait on other threads, and those must never hold up the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/key_codes.h"
#include "tests/support/game_fixture.h"

namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

std::string Post(int nCode, int nValue) {
    return "post " + std::to_string(game::WM_GAME_STATUS) + " " + std::to_string(nCode) + " " +
           std::to_string(nValue);
}

std::string Play(int nCue) {
    return "play " + std::to_string(nCue);
}

// Whether a thread other than this one can take the lock now. The tests drive the game from
// this thread alone, so only an operation of the game under way can be holding it.
bool FreeForAnotherThread(std::mutex& lock) {
    bool bFree = false;
    std::thread([&lock, &bFree] {
        const std::unique_lock attempt(lock, std::try_to_lock);
        bFree = attempt.owns_lock();
    }).join();
    return bFree;
}

struct OutputRow {
    const char* pszName;
    int nStage;
    std::function<void()> prepare;
    std::function<void()> operation;
    std::vector<std::string> events;
};

class UnlockedOutputTest : public test::GameFixture {};

TEST_F(UnlockedOutputTest, NothingIsPostedOrPlayedWithTheStateLockHeld) {
    const auto selectAnswer = [this](int nAnswer) {
        auto lock = m_pGame->LockState();
        m_pGame->m_nSelected = 3;
        Block(3).nAnswer = nAnswer;
        Block(3).nDigits = 2;
    };
    const auto answer = [this](int nValue) {
        Type(nValue);
        m_pGame->OnKey(game::kVkReturn);
    };
    const auto step = [this] { m_pGame->Step(); };
    for (const OutputRow& row : {
             OutputRow{"stage set-up",
                       0,
                       [] {},
                       [this] { m_pGame->SetupStage(); },
                       {Post(game::STATUS_STAGE, 1), Post(game::STATUS_LEVEL, 1)}},
             OutputRow{"paddle",
                       0,
                       [this] { PlaceBall(295, 375, true, true); },
                       step,
                       {Play(game::IDR_WAVE_PADDLE)}},
             OutputRow{"hit",
                       0,
                       [this] { PlaceBall(55, 95, true, true); },
                       step,
                       {Play(game::IDR_WAVE_HIT)}},
             OutputRow{"lost ball",
                       2,
                       [this] { PlaceBall(500, 420, true, true); },
                       step,
                       {Post(game::STATUS_STAGE, 3), Post(game::STATUS_LEVEL, 1)}},
             OutputRow{"stage cleared after a paddle bounce",
                       0,
                       [this] {
                           KeepOnly({});
                           PlaceBall(295, 375, true, true);
                       },
                       step,
                       {Play(game::IDR_WAVE_PADDLE), Post(game::STATUS_STAGE, 2),
                        Post(game::STATUS_LEVEL, 1)}},
             OutputRow{"right answer",
                       0,
                       [&] { selectAnswer(12); },
                       [&] { answer(12); },
                       {Post(game::STATUS_CORRECT, 0), Play(game::IDR_WAVE_CORRECT)}},
             OutputRow{"wrong answer",
                       0,
                       [&] { selectAnswer(12); },
                       [&] { answer(13); },
                       {Post(game::STATUS_WRONG, 0), Play(game::IDR_WAVE_WRONG)}},
         }) {
        SCOPED_TRACE(row.pszName);
        MakeGame();
        SetupStage(row.nStage);
        row.prepare();
        std::mutex* pStateLock = m_pGame->LockState().mutex();
        std::vector<std::string> heldThrough;
        m_events.SetHook([&](const std::string& strEvent) {
            if (!FreeForAnotherThread(*pStateLock)) {
                heldThrough.push_back(strEvent);
            }
        });
        row.operation();
        m_events.SetHook({});
        EXPECT_THAT(Events(), ElementsAreArray(row.events));
        EXPECT_THAT(heldThrough, IsEmpty());
    }
}

// A cue asked for later never starts before one asked for earlier, which it would cut off: the
// window thread and the loop thread send in the order they held the state lock, however slow one
// of them is to send. Here the right answer's sender stalls after its first post while the loop
// thread's step hits a block; the hit waits for the answer's cue.
TEST_F(UnlockedOutputTest, ThreadsSendInTheOrderTheyHeldTheLock) {
    MakeGame();
    SetupStage(0);
    {
        auto lock = m_pGame->LockState();
        m_pGame->m_nSelected = 3;
        Block(3).nAnswer = 12;
        Block(3).nDigits = 2;
    }
    Type(12);
    PlaceBall(55, 95, true, true);
    ForgetOutput();
    std::promise<void> answerSending;
    std::atomic<bool> bStepped = false;
    m_events.SetHook([&](const std::string& strEvent) {
        if (strEvent == Post(game::STATUS_CORRECT, 0)) {
            answerSending.set_value();
            // Long enough for a step that does not wait for this send to be over.
            for (int i = 0; i < 50 && !bStepped; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    });
    std::thread answer([this] { m_pGame->OnKey(game::kVkReturn); });
    answerSending.get_future().wait();
    std::thread loop([&] {
        m_pGame->Step();
        bStepped = true;
    });
    answer.join();
    loop.join();
    m_events.SetHook({});
    EXPECT_THAT(Events(),
                ElementsAreArray({Post(game::STATUS_CORRECT, 0), Play(game::IDR_WAVE_CORRECT),
                                  Play(game::IDR_WAVE_HIT)}));
}

}  // namespace
