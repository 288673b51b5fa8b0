#include "render/frame_copy.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "render/in_parallel.h"

namespace render {
namespace {

// From this many pixels on, the rows are shared among threads: below it, waking them costs more
// than they save, and whoever reads the target next, such as the copy to the screen, finds its
// lines cached.
constexpr std::int64_t kSharedArea = std::int64_t{1} << 22;

// Where a picture of `size` with its top-left corner at the painter's origin may be written
// straight into the image the painter paints on: all of it or nothing.
struct Destination {
    QImage& target;
    QPoint offset;  // of the picture's origin in the target
    QRegion area;   // what of the target the painting reaches
    std::int64_t nArea;
};

std::optional<Destination> DestinationOf(QPainter& painter, QSize size) {
    QPaintEngine* pEngine = painter.paintEngine();
    if (pEngine == nullptr || pEngine->type() != QPaintEngine::Raster ||
        pEngine->paintDevice() == nullptr ||
        pEngine->paintDevice()->devType() != QInternal::Image) {
        return std::nullopt;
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
        return std::nullopt;
    }
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    QRegion area = QRegion(QRect(offset, size)) & QRegion(target.rect());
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
    return Destination{target, offset, std::move(area), nArea};
}

// Sets n pixels from p on to pixel. In runs of a fixed length, which compilers write with vector
// stores even where they vectorise no loop of unknown length (GCC at -O2): one store a pixel
// takes four times as long as the copy of a row.
void FillRow(QRgb* p, int n, QRgb pixel) {
    constexpr int kRun = 8;
    QRgb* const pEnd = p + n;
    for (; pEnd - p >= kRun; p += kRun) {
        for (int i = 0; i < kRun; ++i) {
            p[i] = pixel;
        }
    }
    std::fill(p, pEnd, pixel);
}

// Runs writeRow(line, y, left, width) for every row of every rectangle of the destination's
// area, where line is the target's row y and left the rectangle's left edge in the target; one
// thread does not reach the memory's speed, so large areas are shared out.
template <typename WriteRow>
void ForEachRow(const Destination& to, WriteRow writeRow) {
    uchar* const bits = to.target.bits();
    const qsizetype bytesPerLine = to.target.bytesPerLine();
    InParallel(to.nArea >= kSharedArea ? SharingThreads() : 1, [&](int share, int nShares) {
        for (const QRect& rect : to.area) {
            const auto [top, bottom] = Share(rect.top(), rect.bottom() + 1, share, nShares);
            for (int y = top; y < bottom; ++y) {
                writeRow(reinterpret_cast<QRgb*>(bits + y * bytesPerLine), y, rect.left(),
                         rect.width());
            }
        }
    });
}

}  // namespace

bool CopyOnto(QPainter& painter, const QImage& frame) {
    if (frame.format() != QImage::Format_RGB32) {
        return false;
    }
    const std::optional<Destination> to = DestinationOf(painter, frame.size());
    if (!to) {
        return false;
    }
    const QPoint offset = to->offset;
    ForEachRow(*to, [&frame, offset](QRgb* line, int y, int left, int width) {
        const auto* from = reinterpret_cast<const QRgb*>(frame.constScanLine(y - offset.y()));
        std::memcpy(line + left, from + (left - offset.x()), static_cast<std::size_t>(width) * 4);
    });
    return true;
}

bool SpreadOnto(QPainter& painter, const QImage& column, int nWidth) {
    if (column.format() != QImage::Format_RGB32 || column.width() != 1) {
        return false;
    }
    const std::optional<Destination> to = DestinationOf(painter, {nWidth, column.height()});
    if (!to) {
        return false;
    }
    const int nTop = to->offset.y();
    ForEachRow(*to, [&column, nTop](QRgb* line, int y, int left, int width) {
        const QRgb pixel = reinterpret_cast<const QRgb*>(column.constScanLine(y - nTop))[0];
        FillRow(line + left, width, pixel);
    });
    return true;
}

}  // namespace render
