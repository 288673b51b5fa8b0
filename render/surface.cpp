#include "game/constants.h"
#include "game/game_field.h"
#include "render/frame_state.h"

namespace game {

void CGameField::FrameStateDeleter::operator()(FrameState* pFrame) const {
    delete pFrame;
}

void CGameField::InitSurface() {
    m_hBackBitmap = QImage(m_nWidth, m_nHeight, QImage::Format_RGB32);
    // The whole width of the line, with room for whatever the glyphs reach: the font's cell is
    // at most the height it is asked in.
    const QRect questionBand(0, kQuestionY - 8, m_nWidth, m_hFont.pixelSize() + 16);
    m_pFrame.reset(new FrameState(questionBand, m_hBrushRed.color()));
    LoadBackground();
    SetupStage();
}

void CGameField::PrepareDrawing() {
    if (m_pFrame) {
        (void)m_pFrame->QuestionFont(m_hFont);
        m_pFrame->ball.Measure();
    }
}

void CGameField::ReleaseSurface() {
    if (m_bRunning) {
        StopAndFreeBlocks();
    }
    m_pFrame.reset();
    m_hBackBitmap = QImage();
    m_hBgBitmap = QImage();
    ++m_nBackgroundSerial;
}

}  // namespace game
