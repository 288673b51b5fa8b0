#include <QFontMetrics>
#include <QPainter>

#include "game/constants.h"
#include "game/game_field.h"
#include "render/frame_copy.h"
#include "render/frame_state.h"
#include "render/question.h"

namespace game {
namespace {

// A rectangle as outlined boxes are given: right and bottom exclusive, the outline inside.
QRect Box(int nLeft, int nTop, int nRight, int nBottom) {
    return {nLeft, nTop, nRight - nLeft - 1, nBottom - nTop - 1};
}

// Whether drawing the outlined box of Box() can change a pixel of the area; no area is the
// whole frame. Telling costs less than giving the painter a box it clips away whole.
bool Reaches(const QRegion* pArea, const QRect& box) {
    return pArea == nullptr || pArea->intersects(box.adjusted(-1, -1, 2, 2));
}

}  // namespace

void CGameField::RenderFrame(QPainter& painter) {
    DrawFrame(painter, nullptr);
}

bool CGameField::DrawFrame(QPainter& painter, const QRegion* pArea) {
    DrawBackground(painter);
    DrawPaddle(painter, pArea);
    DrawBlocks(painter, pArea);
    DrawBall(painter);
    return DrawQuestion(painter, pArea);
}

void CGameField::DrawBackground(QPainter& painter) const {
    if (m_hBgBitmap.width() == 1) {
        if (!render::SpreadOnto(painter, m_hBgBitmap, m_nWidth)) {
            painter.drawImage(QRect(0, 0, m_nWidth, m_hBgBitmap.height()), m_hBgBitmap);
        }
    } else if (!render::CopyOnto(painter, m_hBgBitmap)) {
        painter.drawImage(0, 0, m_hBgBitmap);
    }
}

void CGameField::DrawPaddle(QPainter& painter, const QRegion* pArea) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    const QRect box =
        Box(m_nPaddleX, m_nPaddleY, m_nPaddleX + kPaddleWidth, m_nPaddleY + kPaddleHeight);
    if (Reaches(pArea, box)) {
        painter.setBrush(m_hBrushPaddle);
        painter.drawRect(box);
    }
}

void CGameField::DrawBlocks(QPainter& painter, const QRegion* pArea) const {
    if (!m_pBlocks) {
        return;
    }
    // The paddle's black pen outlines the blocks too.
    for (int i = 0; i < m_nBlockCount; ++i) {
        const BlockInfo& block = m_pBlocks[static_cast<std::size_t>(i)];
        const QRect box = Box(block.nLeft, block.nTop, block.nRight, block.nBottom);
        if (block.bAlive && Reaches(pArea, box)) {
            painter.setBrush(i == m_nSelected ? m_hBrushRed : m_hBrushBlock);
            painter.drawRect(box);
        }
    }
}

void CGameField::DrawBall(QPainter& painter) const {
    if (m_pFrame) {
        m_pFrame->ball.Draw(painter, {m_nBallX, m_nBallY});
    }
}

bool CGameField::DrawQuestion(QPainter& painter, const QRegion* pArea) const {
    const BlockInfo* pBlock = SelectedBlock();
    if (pBlock == nullptr) {
        return false;
    }
    const bool bComplete = pBlock->nEntered > 0 && pBlock->nEntered == pBlock->nDigits;
    // Laying the line out costs more than the rest of a frame: skip it where nothing of it
    // is to be redrawn. Only a frame composed in the back buffer has an area.
    if (pArea != nullptr && !pArea->intersects(m_pFrame->questionBand)) {
        return bComplete;
    }
    painter.setFont(m_pFrame->QuestionFont(m_hFont));
    painter.setPen(QColor(255, 0, 0));
    // The baseline lies one ascent below the top of the text's cell.
    painter.drawText(QPointF(kQuestionX, kQuestionY + painter.fontMetrics().ascent()),
                     render::QuestionLine(*pBlock));
    return bComplete;
}

const QString& CGameField::ShownQuestion() const {
    static const QString kNone;
    return m_pFrame ? m_pFrame->shown.question : kNone;
}

int CGameField::ShownSelection() const {
    return m_pFrame ? m_pFrame->shown.nSelected : -1;
}

CGameField::FrameState::Look CGameField::FrameState::LookOf(const CGameField& game) const {
    Look look;
    look.bValid = true;
    look.nBackground = game.m_nBackgroundSerial;
    look.ball = QRect(game.m_nBallX, game.m_nBallY, kBallSize, kBallSize);
    look.paddle = QRect(game.m_nPaddleX, game.m_nPaddleY, kPaddleWidth, kPaddleHeight);
    if (game.m_pBlocks) {
        for (int i = 0; i < game.m_nBlockCount; ++i) {
            const BlockInfo& block = game.m_pBlocks[static_cast<std::size_t>(i)];
            if (block.bAlive) {
                look.blocks[static_cast<std::size_t>(i)] = QRect(
                    QPoint(block.nLeft, block.nTop), QPoint(block.nRight - 1, block.nBottom - 1));
            }
        }
    }
    if (const BlockInfo* pBlock = game.SelectedBlock()) {
        look.nSelected = game.m_nSelected;
        look.selected = *pBlock;
        // Making the line's text costs more than the rest of a frame's look: it is made again
        // only when what it shows changed.
        const bool bSame = shown.nSelected == game.m_nSelected && shown.selected == *pBlock;
        look.question = bSame ? shown.question : render::QuestionLine(*pBlock);
    }
    return look;
}

QRegion CGameField::Recompose() {
    FrameState& frame = *m_pFrame;
    const FrameState::Look look = frame.LookOf(*this);
    const FrameState::Look& shown = frame.shown;
    const QRect field(0, 0, m_nWidth, m_nHeight);
    QRegion changed;
    if (!shown.bValid || look.nBackground != shown.nBackground) {
        changed = field;
    } else {
        // The outlines and the ball's smoothed edge stay within a pixel of their boxes.
        const auto moved = [&changed](const QRect& before, const QRect& now) {
            if (before != now) {
                changed += before.adjusted(-1, -1, 1, 1);
                changed += now.adjusted(-1, -1, 1, 1);
            }
        };
        moved(shown.ball, look.ball);
        moved(shown.paddle, look.paddle);
        for (std::size_t i = 0; i < look.blocks.size(); ++i) {
            const bool bWasRed = static_cast<int>(i) == shown.nSelected;
            const bool bIsRed = static_cast<int>(i) == look.nSelected;
            if (shown.blocks[i] != look.blocks[i] || bWasRed != bIsRed) {
                changed += shown.blocks[i].adjusted(-1, -1, 1, 1);
                changed += look.blocks[i].adjusted(-1, -1, 1, 1);
            }
        }
        if (shown.question != look.question) {
            changed += frame.questionBand;
        }
        changed &= field;
    }
    frame.shown = look;
    if (changed.isEmpty()) {
        return {};
    }
    QPainter painter(&m_hBackBitmap);
    painter.setClipRegion(changed);
    frame.bShownComplete = DrawFrame(painter, &changed);
    return changed;
}

}  // namespace game
