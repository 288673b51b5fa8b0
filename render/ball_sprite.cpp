/*
 * Draws a filled circle with a black outline by replaying, pixel by pixel, blends measured once
 * from QPainter's own output. Measuring first lists the pixels of the box and its margin with the
 * fill's coverage, then gives those the outline alters a lookup table. Drawing copies the target
 * under the box, puts the listed pixels through both blends and paints the copy back. Without
 * measurements, or on an unsuitable target, QPainter draws the circle directly.
 */
#include "render/ball_sprite.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace render {
namespace {

// Pixels around the box that the smoothing might reach.
constexpr int kMargin = 1;
// The outline is measured over grey cells of three channel values each, side by side.
constexpr int kProbes = 86;
constexpr int kProbesAcross = 16;

// c × a / 255, rounded as QPainter's raster blends round it.
int Multiply(int c, int a) {
    // The shifts stand in for the division: c = 200 with a = 255 gives 51000 + 199 + 128 = 51327,
    // and 51327 >> 8 is 200 again.
    const int product = c * a;
    return (product + (product >> 8) + 0x80) >> 8;
}

int Channel(QRgb pixel, int c) {
    return static_cast<int>((pixel >> (8 * c)) & 0xFFu);
}

}  // namespace

BallSprite::BallSprite(int nSize, QColor fill) : m_nSize(nSize), m_fill(fill) {}

// Coverage comes first because the outline step walks the pixels it lists. Dropping unchanged
// pixels afterwards leaves the tables valid, as each pixel carries its own index into m_outlines.
void BallSprite::Measure() {
    if (!m_pixels.empty()) {
        return;
    }
    MeasureCover();
    MeasureOutline();
    std::erase_if(m_pixels,
                  [](const Pixel& pixel) { return pixel.nCover == 0 && pixel.nOutline < 0; });
}

// White on black without a pen leaves the coverage itself in every channel, so red alone is read.
void BallSprite::MeasureCover() {
    const int nSide = m_nSize + 2 * kMargin;
    QImage cover(nSide, nSide, QImage::Format_RGB32);
    cover.fill(Qt::black);
    {
        QPainter painter(&cover);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(Circle({kMargin, kMargin}));
    }
    for (int y = 0; y < nSide; ++y) {
        for (int x = 0; x < nSide; ++x) {
            m_pixels.push_back({x, y, qRed(cover.pixel(x, y)), -1});
        }
    }
}

QRectF BallSprite::Circle(QPoint at) const {
    // Pixel centres of the box, so the circle touches its four edges.
    return {at.x() + 0.5, at.y() + 0.5, m_nSize - 1.0, m_nSize - 1.0};
}

void BallSprite::DrawCircle(QPainter& painter, QPoint at) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(m_fill);
    painter.drawEllipse(Circle(at));
}

void BallSprite::MeasureOutline() {
    const int nSide = m_nSize + 2 * kMargin;
    const int nRows = (kProbes + kProbesAcross - 1) / kProbesAcross;
    QImage probes(nSide * kProbesAcross, nSide * nRows, QImage::Format_RGB32);
    const auto cell = [nSide](int k) {
        return QPoint(k % kProbesAcross * nSide, k / kProbesAcross * nSide);
    };
    {
        QPainter painter(&probes);
        for (int k = 0; k < kProbes; ++k) {
            // Each cell tests three values at once: cell 10 holds red 30, green 31 and blue 32.
            painter.fillRect(QRect(cell(k), QSize(nSide, nSide)),
                             QColor(3 * k, std::min(3 * k + 1, 255), std::min(3 * k + 2, 255)));
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 1.0));
        // Draw works out the fill's blend itself, so the tables must hold the outline's effect
        // alone.
        painter.setBrush(Qt::NoBrush);
        for (int k = 0; k < kProbes; ++k) {
            painter.drawEllipse(Circle(cell(k) + QPoint(kMargin, kMargin)));
        }
    }
    for (Pixel& pixel : m_pixels) {
        Table table{};
        bool bChanged = false;
        for (int k = 0; k < kProbes; ++k) {
            const QRgb probe = probes.pixel(cell(k) + QPoint(pixel.x, pixel.y));
            for (int c = 0; c < 3; ++c) {
                const int v = 3 * k + 2 - c;  // blue is channel 0
                // The last cell, k = 85, stands for 255, 256 and 257, and the table ends at 255.
                if (v > 255) {
                    continue;
                }
                table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(Channel(probe, c));
                bChanged = bChanged || Channel(probe, c) != v;
            }
        }
        if (bChanged) {
            pixel.nOutline = static_cast<int>(m_outlines.size());
            m_outlines.push_back(table);
        }
    }
}

void BallSprite::Draw(QPainter& painter, QPoint at) const {
    QPaintDevice* pDevice = painter.device();
    auto* pTarget = pDevice != nullptr && pDevice->devType() == QInternal::Image
                        ? static_cast<QImage*>(pDevice)
                        : nullptr;
    if (m_pixels.empty() || pTarget == nullptr || pTarget->format() != QImage::Format_RGB32 ||
        !painter.deviceTransform().isIdentity() ||
        !pTarget->rect().contains(QRect(at, QSize(m_nSize, m_nSize)))) {
        DrawCircle(painter, at);
        return;
    }
    const QPoint corner = at - QPoint(kMargin, kMargin);
    const int nSide = m_nSize + 2 * kMargin;
    // The margin may stick out of the target though the box does not; drawImage clips that part
    // off again.
    QImage patch = pTarget->copy(QRect(corner, QSize(nSide, nSide)));
    const QRgb fill = m_fill.rgb();
    for (const Pixel& pixel : m_pixels) {
        auto* pOut = reinterpret_cast<QRgb*>(patch.scanLine(pixel.y)) + pixel.x;
        QRgb result = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            // The two weights add up to 255, so v cannot pass 255 and is a valid index into the
            // table.
            int v = Multiply(Channel(fill, c), pixel.nCover) +
                    Multiply(Channel(*pOut, c), 255 - pixel.nCover);
            if (pixel.nOutline >= 0) {
                v = m_outlines[static_cast<std::size_t>(pixel.nOutline)]
                              [static_cast<std::size_t>(v)];
            }
            result |= static_cast<QRgb>(v) << (8 * c);
        }
        *pOut = result;
    }
    // Painting through the painter keeps its clip in force; pixels not listed go back as they were
    // copied.
    painter.drawImage(corner, patch);
}

}  // namespace render
