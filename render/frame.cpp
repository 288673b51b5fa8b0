#include <QPainter>

#include "game/constants.h"
#include "game/game_field.h"
#include "render/question.h"

namespace game {
namespace {

// A rectangle as outlined boxes are given: right and bottom exclusive, the outline inside.
QRect Box(int nLeft, int nTop, int nRight, int nBottom) {
    return {nLeft, nTop, nRight - nLeft - 1, nBottom - nTop - 1};
}

}  // namespace

void CGameField::RenderFrame(QPainter& painter) {
    std::lock_guard lock(m_lock);
    RenderFrameLocked(painter);
}

bool CGameField::RenderFrameLocked(QPainter& painter) {
    DrawBackground(painter);
    DrawPaddle(painter);
    DrawBlocks(painter);
    DrawBall(painter);
    return DrawQuestion(painter);
}

void CGameField::DrawBackground(QPainter& painter) const {
    painter.drawImage(0, 0, m_hBgBitmap);
}

void CGameField::DrawPaddle(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(m_hBrushPaddle);
    painter.drawRect(
        Box(m_nPaddleX, m_nPaddleY, m_nPaddleX + kPaddleWidth, m_nPaddleY + kPaddleHeight));
}

void CGameField::DrawBlocks(QPainter& painter) const {
    if (!m_pBlocks) {
        return;
    }
    // The paddle's black pen outlines the blocks too.
    for (int i = 0; i < m_nBlockCount; ++i) {
        const BlockInfo& block = m_pBlocks[static_cast<std::size_t>(i)];
        if (block.bAlive) {
            painter.setBrush(i == m_nSelected ? m_hBrushRed : m_hBrushBlock);
            painter.drawRect(Box(block.nLeft, block.nTop, block.nRight, block.nBottom));
        }
    }
}

void CGameField::DrawBall(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(m_hBrushRed);
    // Pixel centres of the 20 x 20 box, so the circle touches its four edges.
    painter.drawEllipse(QRectF(m_nBallX + 0.5, m_nBallY + 0.5, kBallSize - 1, kBallSize - 1));
}

bool CGameField::DrawQuestion(QPainter& painter) const {
    const BlockInfo* pBlock = SelectedBlock();
    if (pBlock == nullptr) {
        return false;
    }
    painter.setFont(m_hFont);
    painter.setPen(QColor(255, 0, 0));
    // The text's cell starts at (180, 25): its baseline lies one ascent lower.
    painter.drawText(QPointF(180, 25 + painter.fontMetrics().ascent()),
                     render::QuestionLine(*pBlock));
    return pBlock->nEntered > 0 && pBlock->nEntered == pBlock->nDigits;
}

}  // namespace game
