/*
 * Feeds key codes and mouse positions straight to a CGameField and checks where the paddle ends
 * up, which digits the selected block holds, and which status messages and cues follow. Each test
 * starts from a game on stage 0, then writes the paddle, scale, block or selection directly
 * instead of playing to that state. Block 3 serves as the selected block wherever an answer is
 * typed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/key_codes.h"
#include "tests/support/game_fixture.h"

namespace {

using game::IDR_WAVE_CORRECT;
using game::IDR_WAVE_WRONG;
using game::STATUS_CORRECT;
using game::STATUS_WRONG;
using testing::ElementsAre;
using testing::IsEmpty;

class InputTest : public test::GameFixture {
  protected:
    void SetUp() override {
        MakeGame();
        SetupStage(0);
    }
    void SetPaddle(int x) { m_pGame->m_nPaddleX = x; }
    // Only the horizontal scale is set, as the expected paddle positions depend on x alone.
    void SetScale(double dScale) { m_pGame->m_dScaleX = dScale; }
    // Block 3 selected with the question 7 + 5, as after the first hit of a new game.
    void SelectSevenPlusFive() {
        // nDigits has to agree with nAnswer: Enter checks an entry only when it holds exactly that
        // many digits.
        game::BlockInfo& b = Block(3);
        b.nOp = game::OP_ADD;
        b.nOperand1 = 7;
        b.nOperand2 = 5;
        b.nAnswer = 12;
        b.nDigits = 2;
        m_pGame->m_nSelected = 3;
    }
    // The operands stay 7 and 5 whatever the answer, since the check goes by nAnswer and nDigits.
    // Counting the decimal text gives 0 one digit and 149 three.
    void SelectAnswer(int nAnswer) {
        SelectSevenPlusFive();
        Block(3).nAnswer = nAnswer;
        Block(3).nDigits = static_cast<int>(std::to_string(nAnswer).size());
    }
    // Just the first nEntered digits count, so whatever the later slots hold cannot disturb a
    // comparison.
    [[nodiscard]] std::vector<int> Entry() const {
        const game::BlockInfo& b = Block(3);
        return {b.anDigit.begin(), b.anDigit.begin() + b.nEntered};
    }
};

struct PaddleKeyRow {
    int nFrom;
    std::vector<int> keys;
    int nTo;
};

TEST_F(InputTest, KeysMoveThePaddleWithinTheField) {
    // A key moves the paddle by 10 and the result is held within 0 to 584 after every call, not
    // once per frame. From 0, left stays at 0 and right then gives 10, where adding both moves
    // first would give 0.
    for (const PaddleKeyRow& row : {
             PaddleKeyRow{5, {37}, 0}, PaddleKeyRow{0, {37}, 0}, PaddleKeyRow{580, {39}, 584},
             PaddleKeyRow{584, {39}, 584},
             PaddleKeyRow{300, {37, 37}, 280},  // left arrow and A in one frame
             PaddleKeyRow{0, {37, 39}, 10},     // opposite keys at the edge
             PaddleKeyRow{300, {37, 39}, 300},
             PaddleKeyRow{300, {65, 68, 38, 40, 0, -1}, 300},  // only 37 and 39 move
         }) {
        SetPaddle(row.nFrom);
        for (const int nKey : row.keys) {
            m_pGame->MovePaddleByKey(nKey);
        }
        EXPECT_EQ(m_pGame->m_nPaddleX, row.nTo) << "from " << row.nFrom;
    }
}

struct MouseRow {
    double dScale;
    int x;
    int nPaddle;
};

TEST_F(InputTest, PaddleCentresUnderThePointer) {
    // The paddle's left edge is the pointer's x divided by the scale, truncated, less 50, then
    // held within 0 to 584: 701 / 2.0 gives 350 and so 300, while 674 gives 624 and so 584. At
    // scale 1e-300 the quotient overflows even a double to infinity, so the range must be limited
    // before converting to int.
    for (const MouseRow& row : {
             MouseRow{1.0, 30, 0},
             MouseRow{1.0, 350, 300},
             MouseRow{1.0, 674, 584},
             MouseRow{2.0, 701, 300},  // 350.5 truncates to 350
             MouseRow{1.0, -5000, 0},
             MouseRow{1.0, 2147483647, 584},
             MouseRow{1e-300, 2147483647, 584},
             MouseRow{1e-300, -2147483647 - 1, 0},
         }) {
        SetScale(row.dScale);
        // 123 is no row's expected result, so a call that moved nothing would fail.
        SetPaddle(123);
        const int nRepaints = m_pWindow->RepaintRequests();
        m_pGame->MovePaddleToMouse(row.x, 10);
        EXPECT_EQ(m_pGame->m_nPaddleX, row.nPaddle) << row.x << " at scale " << row.dScale;
        EXPECT_EQ(m_pWindow->RepaintRequests(), nRepaints + 1);
    }
}

// No scale is set here, so it is still 0 and the position cannot be mapped; the repaint is
// requested all the same.
TEST_F(InputTest, MouseBeforeTheFirstPaintLeavesThePaddle) {
    SetPaddle(123);
    m_pGame->MovePaddleToMouse(500, 10);
    EXPECT_EQ(m_pGame->m_nPaddleX, 123);
    EXPECT_EQ(m_pWindow->RepaintRequests(), 1);
}

TEST_F(InputTest, WorkedAnswer) {
    SelectSevenPlusFive();
    m_pGame->OnKey(49);
    EXPECT_THAT(Entry(), ElementsAre(1));
    m_pGame->OnKey(game::kVkReturn);  // incomplete: no check
    EXPECT_THAT(Entry(), ElementsAre(1));
    EXPECT_THAT(StatusMessages(), IsEmpty());
    m_pGame->OnKey(98);  // keypad 2
    EXPECT_THAT(Entry(), ElementsAre(1, 2));
    m_pGame->OnKey(game::kVkReturn);
    EXPECT_EQ(Block(3).bAlive, 0);
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    EXPECT_THAT(StatusMessages(), ElementsAre(test::Status(STATUS_CORRECT, 0)));
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_CORRECT));
    // A second request for the same answer finds nothing to check.
    m_pGame->OnKey(game::kVkReturn);
    EXPECT_THAT(StatusMessages(), ElementsAre(test::Status(STATUS_CORRECT, 0)));
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_CORRECT));
}

TEST_F(InputTest, WrongAnswerKeepsTheBlockSelected) {
    SelectSevenPlusFive();
    for (int nTry = 1; nTry <= 2; ++nTry) {
        Type(13);
        m_pGame->OnKey(game::kVkSeparator);
        // The first separator checks 13 and empties the entry, so this second one finds it
        // incomplete and adds neither message nor cue.
        m_pGame->OnKey(game::kVkSeparator);
        EXPECT_EQ(Block(3).bAlive, 1);
        EXPECT_EQ(m_pGame->m_nSelected, 3);
        EXPECT_THAT(Entry(), IsEmpty());
        EXPECT_EQ(StatusMessages().size(), static_cast<std::size_t>(nTry));
    }
    EXPECT_THAT(StatusMessages(),
                ElementsAre(test::Status(STATUS_WRONG, 0), test::Status(STATUS_WRONG, 0)));
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_WRONG, IDR_WAVE_WRONG));
}

// The status line hears of an answer before its cue starts.
TEST_F(InputTest, AnAnswerIsNotifiedBeforeItsCue) {
    // Events() keeps posts and sounds in one sequence, which the separate message and cue lists
    // cannot show.
    const std::string strWrong = "post 1026 " + std::to_string(STATUS_WRONG) + " 0";
    const std::string strRight = "post 1026 " + std::to_string(STATUS_CORRECT) + " 0";
    SelectSevenPlusFive();
    Type(13);
    m_pGame->OnKey(game::kVkReturn);
    Type(12);
    m_pGame->OnKey(game::kVkReturn);
    EXPECT_THAT(Events(), ElementsAre(strWrong, "play " + std::to_string(IDR_WAVE_WRONG), strRight,
                                      "play " + std::to_string(IDR_WAVE_CORRECT)));
}

struct EntryRow {
    const char* pszName;
    int nAnswer;
    std::vector<unsigned> keys;
    // Empty in a row that is not right means either that a wrong answer was checked or that a key
    // cleared the digits.
    std::vector<int> entry;  // the entry left, when the answer was not taken
    bool bRight;
};

TEST_F(InputTest, EntryTable) {
    // The entry takes three digits even for a two-digit answer, so 1 2 3 for 12 is overfull and
    // Enter leaves it alone. The ignored codes include the neighbours of both digit ranges: 47 and
    // 58 around 48 to 57, 95 and 106 around 96 to 105.
    for (const EntryRow& row : {
             EntryRow{"zero is a right answer", 0, {48, 13}, {}, true},
             EntryRow{"one digit checks at once", 7, {55, 13}, {}, true},
             EntryRow{"leading zero is checked short", 7, {48, 13}, {}, false},
             EntryRow{"answer 12 typed 0 1", 12, {48, 49, 13}, {}, false},
             EntryRow{"three digits", 149, {49, 52, 57, 13}, {}, true},
             EntryRow{"keypad digits", 149, {97, 100, 105, 108}, {}, true},
             EntryRow{"backspace clears all", 149, {49, 52, 8}, {}, false},
             EntryRow{"keypad minus clears all", 149, {49, 52, 109}, {}, false},
             EntryRow{"fourth digit dropped", 12, {49, 50, 51, 52}, {1, 2, 3}, false},
             EntryRow{"overfull is never checked", 12, {49, 50, 51, 13}, {1, 2, 3}, false},
             EntryRow{"other codes ignored",
                      12,
                      {49, 47, 58, 95, 106, 0, 255, 0xFFFFFFFF, 65},
                      {1},
                      false},
         }) {
        SCOPED_TRACE(row.pszName);
        // The rows share one game, and an earlier one may have cleared block 3 or posted a
        // message; a right row expects exactly one.
        SetupStage(0);
        SelectAnswer(row.nAnswer);
        for (const unsigned nKey : row.keys) {
            m_pGame->OnKey(nKey);
        }
        if (row.bRight) {
            EXPECT_EQ(Block(3).bAlive, 0);
            EXPECT_THAT(StatusMessages(), ElementsAre(test::Status(STATUS_CORRECT, 0)));
        } else {
            EXPECT_EQ(Block(3).bAlive, 1);
            EXPECT_EQ(Entry(), row.entry);
        }
    }
}

TEST_F(InputTest, NothingSelectedIgnoresAnswerKeys) {
    for (const unsigned nKey : {48U, 57U, 96U, 13U, 108U, 8U, 109U}) {
        m_pGame->OnKey(nKey);
    }
    for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
        EXPECT_EQ(Block(i).nEntered, 0);
        EXPECT_EQ(Block(i).bAlive, 1);
    }
    EXPECT_THAT(m_pWindow->Messages(), IsEmpty());
    EXPECT_THAT(Cues(), IsEmpty());
}

// The Pause key works with or without a selected block: a right answer given during a pause
// clears the selection, and the pause must still end.
TEST_F(InputTest, PauseTogglesWithOrWithoutASelection) {
    SelectSevenPlusFive();
    m_pGame->OnKey(game::kVkPause);
    EXPECT_EQ(game::g_bUserPause, 1);
    Type(12);
    m_pGame->OnKey(game::kVkReturn);
    ASSERT_EQ(m_pGame->m_nSelected, -1);
    m_pGame->OnKey(game::kVkPause);
    EXPECT_EQ(game::g_bUserPause, 0);
    // Any nonzero value counts as paused, so the key must turn 5 into 0; flipping the lowest bit
    // would give 4.
    game::g_bUserPause = 5;
    m_pGame->OnKey(game::kVkPause);
    EXPECT_EQ(game::g_bUserPause, 0);
}

}  // namespace
