#include <QPainter>

#include "game/constants.h"
#include "game/game_field.h"
#include "render/frame_stretcher.h"

namespace game {

void CGameField::PaintTo(QPainter& painter) {
    const platform::Size client = m_hWnd->ClientSize();
    bool bComplete = false;
    {
        std::lock_guard lock(m_lock);
        m_dScaleX = static_cast<double>(client.nWidth) / m_nWidth;
        m_dScaleY = static_cast<double>(client.nHeight) / m_nHeight;
        if (m_hBackBitmap.isNull()) {
            return;
        }
        QPainter back(&m_hBackBitmap);
        bComplete = RenderFrameLocked(back);
    }
    // The stretch works in the target's own pixels, so a high-density screen gets a sharp frame.
    const qreal dRatio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(qRound(client.nWidth * dRatio), qRound(client.nHeight * dRatio));
    m_pStretch->Update(m_hBackBitmap, pixels);
    const QImage& stretched = m_pStretch->Stretched();
    if (!stretched.isNull()) {
        painter.drawImage(QRectF(0, 0, client.nWidth, client.nHeight), stretched);
    }
    if (bComplete && m_hWnd->Exists()) {
        m_hWnd->Post(WM_GAME_CHECK, 0, 0);
    }
}

}  // namespace game
