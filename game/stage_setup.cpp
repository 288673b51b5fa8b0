/*
 * Builds a stage from its number: the level, the number of blocks, their places and a random
 * question for each, then the ball's start. SetupStage serves both a new stage and a ball lost in
 * a later one, so it resets the selection, the entries and the flags each time. The level picks
 * the row of moduli that bounds the draws.
 */
#include <algorithm>
#include <array>

#include "game/constants.h"
#include "game/game_field.h"
#include "game/globals.h"
#include "platform/random.h"

namespace game {
namespace {

// The moduli of the question rules for one level.
struct LevelModuli {
    int nAddA;
    int nSubA;
    int nSubB;
    int nDivB;
    int nMulA;
};

// Row 0 is level 1. The largest answer any row allows is 19 * 19 = 361, so three digit slots are
// enough.
constexpr std::array<LevelModuli, 4> kModuli{{
    {10, 10, 10, 10, 10},
    {20, 20, 20, 10, 10},
    {100, 100, 100, 13, 10},
    {100, 100, 200, 20, 20},
}};

// The result stays below nModulus, which must not be 0: a modulus of 10 gives at most 9.
int Draw(int nModulus) {
    return platform::Rand() % nModulus;
}

// Stages count from 0 here, so level 1 covers the first three stages, level 2 the next eight and
// level 3 the ten after those.
int LevelForStage(int nStage) {
    if (nStage <= 2) {
        return 1;
    }
    if (nStage <= 10) {
        return 2;
    }
    return nStage <= 20 ? 3 : 4;
}

// One attempt at the numbers of a question: two draws, in the order each rule gives.
void DrawNumbers(BlockInfo& block, const LevelModuli& moduli) {
    switch (block.nOp) {
        case OP_ADD:
            block.nOperand1 = Draw(moduli.nAddA);
            block.nOperand2 = Draw(moduli.nAddA);
            block.nAnswer = block.nOperand1 + block.nOperand2;
            break;
        case OP_SUB:
            // Worked backwards from the answer: draws of 7 and 5 make the question 12 - 7 = 5.
            block.nOperand2 = Draw(moduli.nSubA);
            block.nAnswer = Draw(moduli.nSubB);
            block.nOperand1 = block.nAnswer + block.nOperand2;
            break;
        case OP_DIV:
            // The added 1 keeps the divisor from being 0, and building the dividend as a product
            // makes the division exact: 4 and 6 give 24 / 4 = 6.
            block.nOperand2 = Draw(9) + 1;
            block.nAnswer = Draw(moduli.nDivB);
            block.nOperand1 = block.nAnswer * block.nOperand2;
            break;
        default:  // OP_MUL
            block.nOperand1 = Draw(moduli.nMulA);
            block.nOperand2 = Draw(moduli.nMulA);
            block.nAnswer = block.nOperand1 * block.nOperand2;
            break;
    }
}

int DigitCount(int nAnswer) {
    if (nAnswer < 10) {
        return 1;
    }
    return nAnswer < 100 ? 2 : 3;
}

}  // namespace

void CGameField::SetupStage() {
    if (!m_pBlocks) {
        // Once the table is freed, m_bRunning must keep the 0 that StopAndFreeBlocks gave it.
        return;
    }
    const int n = m_nStage;
    m_nLevel = LevelForStage(n);
    NotifyStage(n + 1);
    NotifyLevel(m_nLevel);
    // The count grows by ten every second stage: 10, 10, 20, 20 and so on, reaching the cap of 50
    // at stage number 8.
    m_nBlockCount = std::min((n / 2 + 1) * 10, MAX_BLOCKS);
    m_nSelected = -1;
    g_nFrameDelay = 30;

    const LevelModuli& moduli = kModuli[static_cast<std::size_t>(m_nLevel - 1)];
    int x = kStageLeft;
    int y = kStageTop;
    for (int i = 0; i < m_nBlockCount; ++i) {
        BlockInfo& block = m_pBlocks[static_cast<std::size_t>(i)];
        block.bAlive = 1;
        block.nLeft = x;
        block.nTop = y;
        block.nRight = x + kBlockWidth;
        block.nBottom = y + kBlockHeight;
        x += kBlockWidth;
        // In a field 684 wide the limit is 584: blocks start at 40, 100 and so on up to 580, which
        // makes ten to a row.
        if (x > m_nWidth - kStageRightMargin) {
            x = kStageLeft;
            y += kStageRowPitch;
        }
        block.nOp = Draw(4) + 1;
        // A question whose answer repeats an operand is drawn again, twice at most.
        for (int nAttempt = 1;; ++nAttempt) {
            DrawNumbers(block, moduli);
            const bool bRepeats =
                block.nAnswer == block.nOperand1 || block.nAnswer == block.nOperand2;
            // The third attempt stands even if it repeats an operand, as 0 + 5 = 5 does, so the
            // loop ends.
            if (!bRepeats || nAttempt == 3) {
                break;
            }
        }
        block.nDigits = DigitCount(block.nAnswer);
        block.nEntered = 0;
        block.anDigit = {0, 0, 0};
    }

    m_bStageCleared = 0;
    m_bBallRight = 1;
    m_bRunning = 1;
    m_bBallDown = 0;
    m_nBallX = kBallStartX;
    m_nBallY = kBallStartY;
}

}  // namespace game
