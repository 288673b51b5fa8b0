#include "render/frame_copy.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <cstring>
#include <vector>

namespace {

// Large enough for a whole paint to be shared among threads.
constexpr QSize kTarget(2400, 2000);

// A picture with detail everywhere, different for each seed.
QImage Pattern(QSize size, int nSeed, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = qRgb((x * 7 + y + nSeed) & 0xFF, (y * 3 + nSeed * 5) & 0xFF, (x ^ y) & 0xFF);
        }
    }
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

bool SameBytes(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                        static_cast<std::size_t>(a.bytesPerLine())) != 0) {
            return false;
        }
    }
    return true;
}

struct Case {
    const char* what;
    QSize frame;
    QImage::Format target;
    QTransform transform;
    QRegion clip;
    double dOpacity;
    bool bCopies;
    QRegion paint = {};  // the area being painted, as a window's paint gives it; none is all
};

// Frames drawn onto a target, as frames of play, whole-window repaints and odd painters draw them.
std::vector<Case> Cases() {
    const QRegion patches = QRegion(40, 380, 30, 30) + QRegion(300, 400, 110, 21) +
                            QRegion(180, 25, 500, 60) + QRegion(2390, 1990, 20, 20);
    const QRegion most = QRegion(0, 0, 2400, 1000) + QRegion(0, 1000, 2000, 1000);
    return {
        {"whole", kTarget, QImage::Format_RGB32, {}, {}, 1.0, true},
        {"most of it, clipped", kTarget, QImage::Format_RGB32, {}, most, 1.0, true},
        {"most of it, painted",
         kTarget,
         QImage::Format_RGB32,
         {},
         {},
         1.0,
         true,
         QRegion(0, 0, 2400, 1900)},
        {"moved by whole pixels",
         kTarget,
         QImage::Format_RGB32,
         QTransform::fromTranslate(7, -3),
         {},
         1.0,
         true},
        {"larger than the target", {2500, 2100}, QImage::Format_RGB32, {}, {}, 1.0, true},
        {"a small part", kTarget, QImage::Format_RGB32, {}, QRegion(100, 100, 30, 30), 1.0, true},
        {"patches, as a frame of play changes",
         kTarget,
         QImage::Format_RGB32,
         {},
         patches,
         1.0,
         true},
        {"a smaller frame", {1000, 800}, QImage::Format_RGB32, {}, {}, 1.0, true},
        {"clipped to where the frame is not",
         {1000, 800},
         QImage::Format_RGB32,
         {},
         QRegion(1500, 1500, 40, 40),
         1.0,
         true},
        {"moved by half a pixel",
         kTarget,
         QImage::Format_RGB32,
         QTransform::fromTranslate(0.5, 0),
         {},
         1.0,
         false},
        {"scaled", kTarget, QImage::Format_RGB32, QTransform::fromScale(1.5, 1.5), {}, 1.0, false},
        {"half transparent", kTarget, QImage::Format_RGB32, {}, {}, 0.5, false},
        {"onto a premultiplied image, as the window's often is",
         kTarget,
         QImage::Format_ARGB32_Premultiplied,
         {},
         patches,
         1.0,
         true},
        {"onto another format", kTarget, QImage::Format_RGB16, {}, {}, 1.0, false},
    };
}

// Draws the frame with each painter as a case sets it up, through `write` where that can and
// through Qt's drawImage otherwise, and with drawImage alone: the two targets must be the same.
template <typename Write, typename Draw>
void ExpectSameAsDrawImage(const Case& c, const QImage& frame, Write write, Draw draw) {
    QImage written = Pattern(kTarget, 2, c.target);
    QImage drawn = written.copy();
    bool bWritten = false;
    for (QImage* pImage : {&written, &drawn}) {
        pImage->paintEngine()->setSystemClip(c.paint);
        QPainter painter(pImage);
        painter.setTransform(c.transform);
        painter.setOpacity(c.dOpacity);
        if (!c.clip.isEmpty()) {
            painter.setClipRegion(c.clip);
        }
        if (pImage == &written) {
            bWritten = write(painter, frame);
        }
        if (pImage == &drawn || !bWritten) {
            draw(painter, frame);
        }
    }
    EXPECT_EQ(bWritten, c.bCopies);
    EXPECT_TRUE(SameBytes(written, drawn));
}

// Wherever it is copied straight into the target, the frame lands exactly where drawImage puts it,
// within the clip and the area being painted; where it does not, it leaves the drawing to
// drawImage.
TEST(CopyOntoTest, PutsTheFrameWhereDrawImageDoes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        ExpectSameAsDrawImage(
            c, Pattern(c.frame, 1), render::CopyOnto,
            [](QPainter& painter, const QImage& frame) { painter.drawImage(QPoint(0, 0), frame); });
    }
}

// A column spread across the frame's width gives what drawImage gives stretching it there.
TEST(SpreadOntoTest, PutsTheRowsWhereDrawImageStretchesThem) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const int nWidth = c.frame.width();
        ExpectSameAsDrawImage(
            c, Pattern({1, c.frame.height()}, 1),
            [nWidth](QPainter& painter, const QImage& column) {
                return render::SpreadOnto(painter, column, nWidth);
            },
            [nWidth](QPainter& painter, const QImage& column) {
                painter.drawImage(QRect(0, 0, nWidth, column.height()), column);
            });
    }
}

}  // namespace
