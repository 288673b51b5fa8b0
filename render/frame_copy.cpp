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

// Below this many pixels QPainter's copy is as quick: starting threads costs more than they save,
// and whoever reads the target next, such as the copy to the screen, finds its lines cached.
constexpr std::int64_t kCopiedArea = std::int64_t{1} << 22;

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
    if (!bCopies || target.format() != QImage::Format_RGB32 ||
        transform.type() > QTransform::TxTranslate ||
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
    if (nArea < kCopiedArea) {
        return false;
    }
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    // One thread does not reach the memory's speed: the rows are shared out.
    InParallel(SharingThreads(), [&](int share, int nShares) {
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
