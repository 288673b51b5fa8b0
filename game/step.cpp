/*
 * Moves the ball by one frame and settles walls, paddle, blocks and the bottom edge in that order,
 * then looks for a cleared stage. Hitting a block does not remove it but selects it, so that its
 * question can be answered from the keyboard. The same scan over the blocks counts the dead ones.
 */
#include "game/constants.h"
#include "game/game_field.h"

namespace game {

void CGameField::Step() {
    m_nBallX += m_bBallRight ? kBallSpeed : -kBallSpeed;
    m_nBallY += m_bBallDown ? kBallSpeed : -kBallSpeed;
    const int x = m_nBallX;
    const int y = m_nBallY;

    // Bounces set the direction instead of flipping it, so a ball still touching the edge a frame
    // later does not turn back into it.
    if (x <= 0) {
        m_bBallRight = 1;
    } else if (x + kBallSize >= m_nWidth) {
        m_bBallRight = 0;
    }

    if (y <= 0) {
        m_bBallDown = 1;
    } else if (y + kBallSize >= m_nPaddleY && y <= m_nPaddleY + kPaddleHeight &&
               x + kBallSize >= m_nPaddleX && x <= m_nPaddleX + kPaddleWidth) {
        m_bBallDown = 0;
        m_pSound->PlayPaddle();
    }

    const int nMiddleY = y + kBallSize / 2;  // the ball's middle row, where side hits count

    // Edges are compared for equality: ball and blocks lie on the 5-pixel grid, so the ball's
    // edge lands exactly on every block edge it reaches.
    int nDead = 0;
    int nHit = -1;
    // The scan ends at the first hit and may leave nDead short, but a hit means a live block, so
    // the stage is not cleared then anyway.
    for (int i = 0; i < m_nBlockCount && m_pBlocks && nHit < 0; ++i) {
        const BlockInfo& block = m_pBlocks[static_cast<std::size_t>(i)];
        if (!block.bAlive) {
            ++nDead;
            continue;
        }
        if (block.nTop <= nMiddleY && nMiddleY <= block.nBottom) {
            if (x + kBallSize == block.nLeft) {
                m_bBallRight = 0;
                nHit = i;
            } else if (x == block.nRight) {
                m_bBallRight = 1;
                nHit = i;
            }
        }
        // A side hit rules out a top or bottom hit on the same block, so one block turns the ball
        // along one axis only.
        if (nHit < 0 && x <= block.nRight && x + kBallSize >= block.nLeft) {
            if (y + kBallSize == block.nTop) {
                m_bBallDown = 0;
                nHit = i;
            } else if (y == block.nBottom) {
                m_bBallDown = 1;
                nHit = i;
            }
        }
    }

    if (nHit >= 0) {
        // A half-typed answer is dropped on every hit, even when the same block is struck again.
        if (BlockInfo* pPrevious = SelectedBlock()) {
            pPrevious->nEntered = 0;
        }
        m_nSelected = nHit;
        m_pSound->PlayHit();
    }

    if (y + kBallSize > m_nHeight) {
        // In the first two stages the ball bounces off the bottom; later, losing it sets the stage
        // up afresh with new questions. The return below matters then, because nDead counted the
        // old blocks.
        if (m_nStage < 2) {
            m_nBallY -= kBallSpeed;
            m_bBallDown = 0;
        } else {
            SetupStage();
        }
        return;
    }
    if (nDead == m_nBlockCount) {
        m_bStageCleared = 1;
    }
}

void CGameField::StartNextStage() {
    // The number must go up first, since SetupStage derives the level and block count from it.
    ++m_nStage;
    LoadBackground();
    SetupStage();
}

}  // namespace game
