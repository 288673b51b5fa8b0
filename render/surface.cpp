#include <QFontMetrics>

#include "game/constants.h"
#include "game/game_field.h"
#include "render/ball_sprite.h"
#include "render/frame_stretcher.h"

namespace render {

void FrameStretcherDeleter::operator()(FrameStretcher* pStretcher) const {
    delete pStretcher;
}

void BallSpriteDeleter::operator()(BallSprite* pBall) const {
    delete pBall;
}

}  // namespace render

namespace game {

void CGameField::InitSurface() {
    m_hBackBitmap = QImage(m_nWidth, m_nHeight, QImage::Format_RGB32);
    // The whole width of the line, with room for whatever the glyphs reach.
    m_questionBand = QRect(0, kQuestionY - 8, m_nWidth, QFontMetrics(m_hFont).height() + 16);
    m_pStretch.reset(new render::FrameStretcher());
    m_pBall.reset(new render::BallSprite(kBallSize, m_hBrushRed.color()));
    m_shown = FrameLook();
    LoadBackground();
    SetupStage();
}

void CGameField::ReleaseSurface() {
    if (m_bRunning) {
        StopAndFreeBlocks();
    }
    m_pStretch.reset();
    m_hBackBitmap = QImage();
    std::lock_guard lock(m_lock);
    m_hBgBitmap = QImage();
    ++m_nBackgroundSerial;
}

}  // namespace game
