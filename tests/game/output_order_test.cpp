// What each operation of the game tells its window and plays, in the order it does so: a cue
// cuts off the one before it, and the status line follows the posts in their order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/key_codes.h"
#include "tests/support/game_fixture.h"

namespace {

using testing::ElementsAreArray;

// Spells a status post the way the fixture's event log does, so that Events() can be compared as
// plain text. The message number is part of the string, so a post under another number fails the
// row too.
std::string Post(int nCode, int nValue) {
    return "post " + std::to_string(game::WM_GAME_STATUS) + " " + std::to_string(nCode) + " " +
           std::to_string(nValue);
}

std::string Play(int nCue) {
    return "play " + std::to_string(nCue);
}

struct OutputRow {
    const char* pszName;
    int nStage;
    std::function<void()> prepare;
    std::function<void()> operation;
    std::vector<std::string> events;
};

class OutputOrderTest : public test::GameFixture {};

// Stages count from 0 but are posted from 1: the ball lost in stage 2 sets that stage up again,
// which posts stage 3 and level 1 and plays nothing. The whole list has to match, so an extra
// event or a swapped pair fails the row.
TEST_F(OutputOrderTest, EachOperationPostsAndPlaysInItsOrder) {
    // Selects block 3 by hand instead of through a hit and replaces its drawn question. The digit
    // count 2 fits both 12 and 13, so the two answer rows differ in the typed value alone.
    const auto selectAnswer = [this](int nAnswer) {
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
        // A new game for each row, so that none starts from the state the row before it left.
        MakeGame();
        SetupStage(row.nStage);
        row.prepare();
        // This has to stand between prepare and operation: the set-up above posts a stage and a
        // level of its own, which would otherwise come first in the compared list.
        ForgetOutput();
        row.operation();
        EXPECT_THAT(Events(), ElementsAreArray(row.events));
    }
}

}  // namespace
