// What the game tells its window and plays reaches them only once the state lock is free again:
// posting and starting a cue may wait on other threads, and those must never hold up the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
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
        m_pGame->OnKey(game::VK_RETURN);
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

}  // namespace
