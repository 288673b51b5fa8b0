/*
 * Checks what a stage set-up leaves behind: level, block count and grid, ball and paddle, and the
 * arithmetic question on each block. The fixture makes a game for a given field size, the test
 * sets the stage up and then reads the game's fields and its block table directly. Questions are
 * tested in two ways. Scripted draws pin down how each number drawn becomes an operand or an
 * answer, and many seeded runs compare the largest values seen with a table of bounds, which
 * catches a range that is too wide as well as one that is too narrow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/fakes/scripted_random.h"
#include "platform/random.h"
#include "tests/support/game_fixture.h"

namespace {

using game::OP_ADD;
using game::OP_DIV;
using game::OP_MUL;
using game::OP_SUB;
using platform::ScriptedRandom;

class StageSetupTest : public test::GameFixture {};

struct StageRow {
    int nStage;
    int nLevel;
    int nBlocks;
};

// The rows stand on both sides of each change of level: 2 and 3, 10 and 11, 20 and 21. The block
// count grows by ten every second stage up to a cap of 50: stage 5 gives 10 + 10 * (5 / 2) = 30,
// and stage 10 would give 60 but stays at 50. Stage 400 shows that neither value grows any
// further.
TEST_F(StageSetupTest, LevelAndBlockCountFollowTheStage) {
    MakeGame();
    for (const StageRow row : {StageRow{0, 1, 10},
                               {1, 1, 10},
                               {2, 1, 20},
                               {3, 2, 20},
                               {4, 2, 30},
                               {5, 2, 30},
                               {6, 2, 40},
                               {7, 2, 40},
                               {8, 2, 50},
                               {10, 2, 50},
                               {11, 3, 50},
                               {20, 3, 50},
                               {21, 4, 50},
                               {400, 4, 50}}) {
        SCOPED_TRACE(row.nStage);
        m_pGame->m_nStage = row.nStage;
        m_pGame->SetupStage();
        EXPECT_EQ(m_pGame->m_nLevel, row.nLevel);
        EXPECT_EQ(m_pGame->m_nBlockCount, row.nBlocks);
        EXPECT_EQ(m_pGame->m_nStage, row.nStage);
        // Exactly these two posts may come from one set-up, the stage counted from 1 and then the
        // level. Taking the messages also empties the record, so the next row sees only its own.
        EXPECT_THAT(m_pWindow->TakeMessages(),
                    testing::ElementsAre(test::Status(game::STATUS_STAGE, row.nStage + 1),
                                         test::Status(game::STATUS_LEVEL, row.nLevel)));
        for (int i = 0; i < row.nBlocks; ++i) {
            EXPECT_EQ(Block(i).bAlive, 1);
        }
    }
}

// The fields are first given values the set-up would not choose, so that a reset can be told from
// a field left alone. The paddle keeps its 123, while selection, ball and frame delay go back to
// their starting values. The delay is a global, not part of the game object, so a 7 left in it
// would outlive this game.
TEST_F(StageSetupTest, FirstStageStartsTheGame) {
    MakeGame();
    m_pGame->m_nPaddleX = 123;
    m_pGame->m_nSelected = 4;
    m_pGame->m_nBallX = 300;
    m_pGame->m_bBallDown = 1;
    game::g_nFrameDelay = 7;
    m_pGame->SetupStage();
    EXPECT_EQ(m_pGame->m_bRunning, 1);
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    EXPECT_EQ(game::g_nFrameDelay, 30);
    EXPECT_EQ(m_pGame->m_nPaddleX, 123);
    EXPECT_EQ(m_pGame->m_nBallX, 40);
    EXPECT_EQ(m_pGame->m_nBallY, 380);
    EXPECT_EQ(m_pGame->m_bBallRight, 1);
    EXPECT_EQ(m_pGame->m_bBallDown, 0);
    const game::BlockInfo& first = Block(0);
    EXPECT_EQ(first.nLeft, 40);
    EXPECT_EQ(first.nTop, 120);
    EXPECT_EQ(first.nRight, 100);
    EXPECT_EQ(first.nBottom, 140);
    for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
        EXPECT_EQ(Block(i).nEntered, 0);
    }
}

// A row holds as many blocks as start at or before m_nWidth - 100, and at least one.
TEST_F(StageSetupTest, LayoutFitsAnyFieldWidth) {
    // The widths lie around the points where a row gains a block: 199 gives 59 / 60 + 1 = 1 and
    // 200 gives 60 / 60 + 1 = 2, and likewise 259 gives 2 and 260 gives 3. At width 100 the
    // division -40 / 60 truncates to 0, which still leaves one block, though it reaches the very
    // edge of the field.
    for (const int nWidth : {100, 150, 199, 200, 259, 260, 640, 684, 1000}) {
        SCOPED_TRACE(nWidth);
        MakeGame({nWidth, 441});
        SetupStage(8);
        const int k = std::max(1, (nWidth - 100 - 40) / 60 + 1);
        for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
            EXPECT_EQ(Block(i).nLeft, 40 + 60 * (i % k)) << i;
            EXPECT_EQ(Block(i).nTop, 120 + 25 * (i / k)) << i;
        }
        // The stop frees the table and sets the block count to 0, so it has to come after the loop
        // that reads the blocks.
        m_pGame->StopAndFreeBlocks();
    }
}

// The last start allowed is 640 - 100 = 540. Block 8 starts at 40 + 8 * 60 = 520 and fits; block 9
// would start at 580, so it opens the second row, 25 lower.
TEST_F(StageSetupTest, SixHundredFortyWideRowHoldsNineBlocks) {
    MakeGame({640, 480});
    SetupStage(0);
    EXPECT_EQ(Block(8).nLeft, 520);
    EXPECT_EQ(Block(9).nLeft, 40);
    EXPECT_EQ(Block(9).nTop, 145);
}

// One row per question rule: the draws for the first block, then a block 7 x 8 that shows
// the first block took exactly its own draws.
struct QuestionRow {
    // Also the name of the test case, so it must be unique and made of letters and digits.
    const char* pszName;
    int nStage;
    // The kind comes first, then pairs of numbers; a rejected pair is followed by another pair,
    // without a new kind.
    std::vector<int> draws;
    int nOp;
    int nOperand1;
    int nOperand2;
    int nAnswer;
    int nDigits;
};

class QuestionRuleTest : public test::GameFixture,
                         public testing::WithParamInterface<QuestionRow> {};

TEST_P(QuestionRuleTest, DrawsInOrder) {
    const QuestionRow& row = GetParam();
    std::vector<int> draws = row.draws;
    // The 3 picks multiplication, and 7 and 8 are below the modulus of every level, so the second
    // block's question is the same whichever stage the row uses.
    draws.insert(draws.end(), {3, 7, 8});
    MakeGame();
    {
        ScriptedRandom script(draws);
        SetupStage(row.nStage);
    }
    const game::BlockInfo& block = Block(0);
    EXPECT_EQ(block.nOp, row.nOp);
    EXPECT_EQ(block.nOperand1, row.nOperand1);
    EXPECT_EQ(block.nOperand2, row.nOperand2);
    EXPECT_EQ(block.nAnswer, row.nAnswer);
    EXPECT_EQ(block.nDigits, row.nDigits);
    EXPECT_EQ(Block(1).nOp, OP_MUL);
    EXPECT_EQ(Block(1).nAnswer, 56);
}

// The kind is the first draw modulo 4, so the 4 in L1Add means addition. Addition and
// multiplication reduce both draws to operands: L2Add turns 35 into 15 and keeps 17. Subtraction
// draws the second operand and the answer, then adds them for the first: L1Sub turns 13 and 4 into
// 3 and 4, hence 7 - 3. Division draws the divisor less one and the answer: L1Div turns 5 and 7
// into 6 and 7, hence 42 / 6. In the Retry and Repeats rows only the last pair counts:
// L2SubRetryTwice drops 0, 5 and 5, 5 and keeps 3, 9.
INSTANTIATE_TEST_SUITE_P(
    AllRules, QuestionRuleTest,
    testing::Values(QuestionRow{"L1Add", 0, {4, 7, 3}, OP_ADD, 7, 3, 10, 2},
                    QuestionRow{"L1AddRetry", 0, {0, 5, 0, 2, 3}, OP_ADD, 2, 3, 5, 1},
                    QuestionRow{"L1Sub", 0, {1, 13, 4}, OP_SUB, 7, 3, 4, 1},
                    QuestionRow{"L1Div", 0, {2, 5, 7}, OP_DIV, 42, 6, 7, 1},
                    QuestionRow{"L1Mul", 0, {3, 6, 9}, OP_MUL, 6, 9, 54, 2},
                    QuestionRow{"L1MulThreeRepeats", 0, {3, 0, 5, 1, 7, 6, 1}, OP_MUL, 6, 1, 6, 1},
                    QuestionRow{"L1DivThreeRepeats", 0, {2, 0, 0, 2, 3, 4, 5}, OP_DIV, 25, 5, 5, 1},
                    QuestionRow{"L2Add", 3, {0, 35, 17}, OP_ADD, 15, 17, 32, 2},
                    QuestionRow{"L2Sub", 3, {1, 19, 38}, OP_SUB, 37, 19, 18, 2},
                    QuestionRow{"L2SubRetryTwice", 3, {1, 0, 5, 5, 5, 3, 9}, OP_SUB, 12, 3, 9, 1},
                    QuestionRow{"L2Div", 3, {2, 7, 9}, OP_DIV, 72, 8, 9, 1},
                    QuestionRow{"L2Mul", 3, {3, 12, 7}, OP_MUL, 2, 7, 14, 2},
                    QuestionRow{"L3Add", 11, {0, 150, 99}, OP_ADD, 50, 99, 149, 3},
                    QuestionRow{"L3Sub", 11, {1, 199, 142}, OP_SUB, 141, 99, 42, 2},
                    QuestionRow{"L3Div", 11, {2, 3, 11}, OP_DIV, 44, 4, 11, 2},
                    QuestionRow{"L3Mul", 11, {3, 9, 9}, OP_MUL, 9, 9, 81, 2},
                    QuestionRow{"L4Add", 21, {0, 98, 99}, OP_ADD, 98, 99, 197, 3},
                    QuestionRow{"L4Sub", 21, {1, 99, 199}, OP_SUB, 298, 99, 199, 3},
                    QuestionRow{"L4Div", 21, {2, 8, 19}, OP_DIV, 171, 9, 19, 2},
                    QuestionRow{"L4Mul", 21, {3, 19, 19}, OP_MUL, 19, 19, 361, 3}),
    [](const testing::TestParamInfo<QuestionRow>& row) { return row.param.pszName; });

// Some bounds follow from others. The first operand of a subtraction is at most the sum of its
// other two bounds, 99 + 199 = 298 at level 4, and that of a division their product, 9 * 19 = 171.
// A changed range therefore needs both entries changed.
struct LevelBounds {
    std::array<int, 4> nMaxOperand1;  // by kind
    std::array<int, 4> nMaxOperand2;
    std::array<int, 4> nMaxAnswer;
};

// Largest operands and answers by level, kinds in the order add, sub, div, mul.
constexpr std::array<LevelBounds, 4> kBounds{{
    {{9, 18, 81, 9}, {9, 9, 9, 9}, {18, 9, 9, 81}},
    {{19, 38, 81, 9}, {19, 19, 9, 9}, {38, 19, 9, 81}},
    {{99, 198, 108, 9}, {99, 99, 9, 9}, {198, 99, 12, 81}},
    {{99, 298, 171, 19}, {99, 99, 9, 19}, {198, 199, 19, 361}},
}};

TEST_F(StageSetupTest, QuestionsHoldTheirRulesForManySeeds) {
    MakeGame();
    // The largest of each number drawn straight from a modulus, by level and kind: over so many
    // questions each reaches its bound, so a modulus too small shows.
    std::array<LevelBounds, 4> reached{};
    // One stage for each level. Level 1 has the fewest questions, 10 blocks in each of 200 runs,
    // so its 2000 questions, shared by four kinds, decide whether the seeds are enough to reach
    // every bound.
    for (unsigned nSeed = 1; nSeed <= 200; ++nSeed) {
        platform::SeedRandom(nSeed);
        for (const int nStage : {0, 3, 11, 21}) {
            SetupStage(nStage);
            const LevelBounds& bounds = kBounds.at(static_cast<std::size_t>(m_pGame->m_nLevel - 1));
            for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
                const game::BlockInfo& b = Block(i);
                ASSERT_GE(b.nOp, OP_ADD);
                ASSERT_LE(b.nOp, OP_MUL);
                const auto k = static_cast<std::size_t>(b.nOp - 1);
                ASSERT_GE(b.nOperand1, 0);
                ASSERT_GE(b.nOperand2, 0);
                ASSERT_GE(b.nAnswer, 0);
                ASSERT_LE(b.nOperand1, bounds.nMaxOperand1[k]) << nSeed << " " << i;
                ASSERT_LE(b.nOperand2, bounds.nMaxOperand2[k]) << nSeed << " " << i;
                ASSERT_LE(b.nAnswer, bounds.nMaxAnswer[k]) << nSeed << " " << i;
                ASSERT_EQ(std::to_string(b.nAnswer).size(), static_cast<std::size_t>(b.nDigits));
                LevelBounds& most = reached.at(static_cast<std::size_t>(m_pGame->m_nLevel - 1));
                most.nMaxOperand1[k] = std::max(most.nMaxOperand1[k], b.nOperand1);
                most.nMaxOperand2[k] = std::max(most.nMaxOperand2[k], b.nOperand2);
                most.nMaxAnswer[k] = std::max(most.nMaxAnswer[k], b.nAnswer);
                switch (b.nOp) {
                    case OP_ADD:
                        ASSERT_EQ(b.nOperand1 + b.nOperand2, b.nAnswer);
                        break;
                    case OP_SUB:
                        ASSERT_EQ(b.nOperand1 - b.nOperand2, b.nAnswer);
                        break;
                    case OP_DIV:
                        // Must come before the two checks below it: the assertion leaves the test
                        // on a zero divisor, which would otherwise be undefined behaviour in the
                        // remainder.
                        ASSERT_GE(b.nOperand2, 1);
                        ASSERT_EQ(b.nOperand1 % b.nOperand2, 0);
                        ASSERT_EQ(b.nOperand1 / b.nOperand2, b.nAnswer);
                        break;
                    default:
                        ASSERT_EQ(b.nOperand1 * b.nOperand2, b.nAnswer);
                        break;
                }
            }
        }
    }
    constexpr std::size_t kAdd = 0;
    constexpr std::size_t kSub = 1;
    constexpr std::size_t kDiv = 2;
    constexpr std::size_t kMul = 3;
    for (std::size_t nLevel = 0; nLevel < kBounds.size(); ++nLevel) {
        SCOPED_TRACE(nLevel + 1);
        const LevelBounds& bound = kBounds.at(nLevel);
        const LevelBounds& most = reached.at(nLevel);
        // Only these kinds draw the first operand directly. For subtraction and division it is a
        // sum or a product, whose largest value needs both largest draws in one question, too rare
        // to demand here.
        for (const std::size_t k : {kAdd, kMul}) {
            EXPECT_EQ(most.nMaxOperand1[k], bound.nMaxOperand1[k]) << "kind " << k + 1;
        }
        for (const std::size_t k : {kAdd, kSub, kDiv, kMul}) {
            EXPECT_EQ(most.nMaxOperand2[k], bound.nMaxOperand2[k]) << "kind " << k + 1;
        }
        // These kinds draw the answer itself; for addition and multiplication it is computed, so
        // reaching its bound is not required.
        for (const std::size_t k : {kSub, kDiv}) {
            EXPECT_EQ(most.nMaxAnswer[k], bound.nMaxAnswer[k]) << "kind " << k + 1;
        }
    }
}

TEST_F(StageSetupTest, RestartingAStageDrawsNewQuestions) {
    MakeGame();
    SetupStage(4);
    m_pGame->m_nPaddleX = 250;
    m_pGame->m_nSelected = 2;
    Block(2).nEntered = 2;
    Block(5).bAlive = 0;
    std::vector<int> before;
    before.reserve(static_cast<std::size_t>(m_pGame->m_nBlockCount));
    for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
        // Packs both operands into one number. The second operand never exceeds 99, so different
        // pairs cannot give the same value.
        before.push_back(Block(i).nOperand1 * 1000 + Block(i).nOperand2);
    }
    SetupStage(4);
    std::vector<int> after;
    for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
        after.push_back(Block(i).nOperand1 * 1000 + Block(i).nOperand2);
        EXPECT_EQ(Block(i).bAlive, 1);
        EXPECT_EQ(Block(i).nEntered, 0);
    }
    EXPECT_EQ(m_pGame->m_nBlockCount, 30);
    EXPECT_EQ(m_pGame->m_nPaddleX, 250);
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    // Compares the lists as a whole, since a single block may well draw the same pair twice.
    EXPECT_NE(before, after);
}

}  // namespace
