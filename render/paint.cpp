#include <QPainter>

#include "game/constants.h"
#include "game/game_field.h"
#include "render/frame_copy.h"
#include "render/frame_state.h"

namespace game {

QRegion CGameField::PrepareFrame(qreal dRatio) {
    const platform::Size client = m_hWnd->ClientSize();
    m_dScaleX = static_cast<double>(client.nWidth) / m_nWidth;
    m_dScaleY = static_cast<double>(client.nHeight) / m_nHeight;
    if (m_hBackBitmap.isNull()) {
        return {};
    }
    const QRegion composed = Recompose();
    FrameState& frame = *m_pFrame;
    // The stretch works in the target's own pixels, so a high-density screen gets a sharp frame.
    frame.preparedPixels = QSize(qRound(client.nWidth * dRatio), qRound(client.nHeight * dRatio));
    frame.bPrepared = true;
    if (ShownAsComposed(dRatio)) {
        // The stretcher's last frame goes stale meanwhile.
        frame.stretch.Reset();
        return composed;
    }
    frame.stretch.SetDevicePixelRatio(dRatio);
    QRegion changed = frame.stretch.Update(m_hBackBitmap, frame.preparedPixels, composed);
    if (dRatio == 1.0) {
        return changed;
    }
    // Back to the window's own coordinates, rounded outwards.
    QRegion logical;
    for (const QRect& rect : changed) {
        logical += QRectF(rect.x() / dRatio, rect.y() / dRatio, rect.width() / dRatio,
                          rect.height() / dRatio)
                       .toAlignedRect();
    }
    return logical;
}

void CGameField::PaintTo(QPainter& painter) {
    const platform::Size client = m_hWnd->ClientSize();
    const qreal dRatio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(qRound(client.nWidth * dRatio), qRound(client.nHeight * dRatio));
    if (!m_pFrame) {
        PrepareFrame(dRatio);
        return;
    }
    FrameState& frame = *m_pFrame;
    if (!frame.bPrepared || frame.preparedPixels != pixels) {
        PrepareFrame(dRatio);
    }
    frame.bPrepared = false;
    const QImage& shown = ShownAsComposed(dRatio) ? m_hBackBitmap : frame.stretch.Stretched();
    if (!shown.isNull() && !render::CopyOnto(painter, shown)) {
        // The image carries the screen's density, so this is a plain copy, pixel for pixel.
        painter.drawImage(QPoint(0, 0), shown);
    }
    if (frame.bShownComplete && m_hWnd->Exists()) {
        m_hWnd->Post(WM_GAME_CHECK, 0, 0);
    }
}

bool CGameField::ShownAsComposed(qreal dRatio) const {
    // A stretch to the frame's own size is a copy of it.
    return dRatio == 1.0 && m_pFrame->preparedPixels == m_hBackBitmap.size();
}

}  // namespace game
