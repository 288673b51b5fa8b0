#include "render/frame_copy.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "render/in_parallel.h"

namespace render {
namespace {

// From this many pixels on, the rows are shared among threads: below it, waking them costs more
// than they save, and whoever reads the target next, such as the copy to the screen, finds its
// lines cached.
constexpr std::int64_t kSharedArea = std::int64_t{1} << 22;

}  // namespace

bool CopyOnto(QPainter& painter, const QImage& frame) {
    QPaintEngine* pEngine = painter.paintEngine();
    if (pEngine == nullptr || pEngine->type() != QPaintEngine::Raster ||
        pEngine->paintDevice() == nullptr ||
        pEngine->paintDevice()->devType() != QInternal::Image ||
        frame.format() != QImage::Format_RGB32) {
        return false;
    }
    auto& target = *static_cast<QImage*>(pEngine->paintDevice());
    const QTransform transform = painter.deviceTransform();
    const bool bCopies = painter.opacity() == 1.0 &&
                         (painter.compositionMode() == QPainter::CompositionMode_SourceOver ||
                          painter.compositionMode() == QPainter::CompositionMode_Source);
    // Opaque pixels are the same words in both formats; the window system's image is often
    // premultiplied.
    const bool bSameWords = target.format() == QImage::Format_RGB32 ||
                            target.format() == QImage::Format_ARGB32_Premultiplied;
    if (!bCopies || !bSameWords || transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy())) {
        return false;
    }
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    QRegion area = QRegion(QRect(offset, frame.size())) & QRegion(target.rect());
    // The system clip is the area the paint was asked for, in the target's pixels; none is the
    // whole target.
    if (!pEngine->systemClip().isEmpty()) {
        area &= pEngine->systemClip();
    }
    if (painter.hasClipping()) {
        area &= transform.map(painter.clipRegion());
    }
    std::int64_t nArea = 0;
    for (const QRect& rect : area) {
        nArea += std::int64_t{rect.width()} * rect.height();
    }
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    // One thread does not reach the memory's speed: large areas are shared out.
    InParallel(nArea >= kSharedArea ? SharingThreads() : 1, [&](int share, int nShares) {
        for (const QRect& rect : area) {
            const auto [top, bottom] = Share(rect.top(), rect.bottom() + 1, share, nShares);
            for (int y = top; y < bottom; ++y) {
                std::memcpy(bits + y * bytesPerLine + std::ptrdiff_t{rect.left()} * 4,
                            frame.constScanLine(y - offset.y()) +
                                std::ptrdiff_t{rect.left() - offset.x()} * 4,
                            static_cast<std::size_t>(rect.width()) * 4);
            }
        }
    });
    return true;
}

}  // namespace render
