// Draws the program's icon: the game itself, yellow blocks with black outlines (the struck one
// red), a red ball and a blue paddle on a green field. Writes res/icons/mathwall2-<N>.png for
// every size of app/program_icon.h and res/mathwall2.ico holding them all.
//
// Build and run from the top of the repository:
//   g++ -std=c++20 -fPIC -I. res/icons/make-icon.cpp $(pkg-config --cflags --libs Qt6Gui)
//       -o /tmp/make-icon && /tmp/make-icon res
// (one command line).

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/program_icon.h"

namespace {

const QColor kFieldTop(0x9C, 0xE0, 0x7C);
const QColor kFieldBottom(0x23, 0x7A, 0x32);
const QColor kFieldEdge(0x14, 0x4D, 0x1E);
const QColor kBlock(0xFF, 0xDD, 0x2A);
const QColor kStruckBlock(0xE8, 0x30, 0x28);
const QColor kOutline(Qt::black);
const QColor kBall(0xD8, 0x10, 0x10);
const QColor kPaddle(0x1E, 0x5C, 0xD8);

// Where the parts go, in pixels of the icon.
struct Layout {
    int nOutline;               // block outline width
    std::vector<QRect> blocks;  // the first is the struck one
    QRect ball;
    QRect paddle;
    bool bDetailed;  // rounded field, highlights: only where there are pixels to show them
};

// At 16 pixels every pixel is placed by hand: one row of three blocks that share their
// outlines like bricks in a wall, so each keeps four by three pixels of colour.
Layout SmallLayout() {
    return {1,
            {QRect(5, 1, 6, 5), QRect(0, 1, 6, 5), QRect(10, 1, 6, 5)},
            QRect(6, 7, 4, 4),
            QRect(4, 13, 8, 2),
            false};
}

// From 24 pixels up the picture is drawn on a grid of 24 × 24 cells, scaled: two rows of
// three blocks, the struck one in the middle of the lower row just above the ball.
Layout ScaledLayout(int nSize) {
    const double dCell = nSize / 24.0;
    const auto at = [dCell](int n) { return static_cast<int>(std::lround(n * dCell)); };
    const auto cells = [&at](int x, int y, int w, int h) {
        return QRect(QPoint(at(x), at(y)), QPoint(at(x + w) - 1, at(y + h) - 1));
    };
    Layout layout{std::max(1, static_cast<int>(std::lround(nSize / 32.0))),
                  {cells(9, 8, 6, 5)},
                  cells(10, 14, 4, 4),
                  cells(7, 19, 10, 2),
                  nSize >= 32};
    for (const int y : {2, 8}) {
        for (const int x : {2, 9, 16}) {
            if (x != 9 || y != 8) {
                layout.blocks.push_back(cells(x, y, 6, 5));
            }
        }
    }
    return layout;
}

void DrawField(QPainter& painter, int nSize, bool bDetailed) {
    QLinearGradient gradient(0, 0, 0, nSize);
    gradient.setColorAt(0, kFieldTop);
    gradient.setColorAt(1, kFieldBottom);
    if (!bDetailed) {
        painter.fillRect(0, 0, nSize, nSize, gradient);
        return;
    }
    const double dEdge = nSize / 32.0;
    const double dRadius = nSize / 10.0;
    painter.setPen(QPen(kFieldEdge, dEdge));
    painter.setBrush(gradient);
    painter.drawRoundedRect(
        QRectF(0, 0, nSize, nSize).adjusted(dEdge / 2, dEdge / 2, -dEdge / 2, -dEdge / 2), dRadius,
        dRadius);
}

void DrawBlock(QPainter& painter, const QRect& block, int nOutline, const QColor& color,
               bool bDetailed) {
    painter.fillRect(block, kOutline);
    const QRect inside = block.adjusted(nOutline, nOutline, -nOutline, -nOutline);
    painter.fillRect(inside, color);
    if (bDetailed) {
        painter.fillRect(QRect(inside.topLeft(), QSize(inside.width(), inside.height() / 4)),
                         color.lighter(140));
    }
}

void DrawBall(QPainter& painter, const QRect& ball, bool bDetailed) {
    if (!bDetailed) {
        // Too few pixels for a smooth circle, which would blur into a cross: a square with its
        // corner pixels left out reads as round.
        painter.fillRect(ball.adjusted(1, 0, -1, 0), kBall);
        painter.fillRect(ball.adjusted(0, 1, 0, -1), kBall);
        return;
    }
    painter.setPen(QPen(kBall.darker(160), ball.width() / 12.0));
    painter.setBrush(kBall);
    painter.drawEllipse(QRectF(ball));
    const double dSpot = ball.width() / 3.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QRectF(ball.left() + dSpot / 2, ball.top() + dSpot / 2, dSpot, dSpot));
}

void DrawPaddle(QPainter& painter, const QRect& paddle, bool bDetailed) {
    if (!bDetailed) {
        painter.fillRect(paddle, kPaddle);
        return;
    }
    QLinearGradient gradient(0, paddle.top(), 0, paddle.bottom() + 1);
    gradient.setColorAt(0, kPaddle.lighter(170));
    gradient.setColorAt(1, kPaddle.darker(130));
    const double dRadius = paddle.height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(paddle), dRadius, dRadius);
}

QImage DrawIcon(int nSize) {
    const Layout layout = nSize <= 16 ? SmallLayout() : ScaledLayout(nSize);
    QImage image(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawField(painter, nSize, layout.bDetailed);
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        DrawBlock(painter, layout.blocks[i], layout.nOutline, i == 0 ? kStruckBlock : kBlock,
                  layout.bDetailed);
    }
    DrawBall(painter, layout.ball, layout.bDetailed);
    DrawPaddle(painter, layout.paddle, layout.bDetailed);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An icon image as Windows before Vista reads it: a 32-bit bitmap with its rows bottom up and
// its height doubled for the 1-bit transparency mask that follows it.
QByteArray DibBytes(const QImage& image) {
    const int nSize = image.width();
    const int nMaskStride = (nSize + 31) / 32 * 4;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32{40} << qint32{nSize} << qint32{2 * nSize} << quint16{1} << quint16{32}
        << quint32{0} << quint32(static_cast<quint32>(nSize * nSize * 4 + nMaskStride * nSize))
        << qint32{0} << qint32{0} << quint32{0} << quint32{0};
    // Format_ARGB32 holds each pixel as B, G, R, A in memory on a little-endian machine.
    for (int y = nSize - 1; y >= 0; --y) {
        out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), nSize * 4);
    }
    for (int y = nSize - 1; y >= 0; --y) {
        QByteArray row(nMaskStride, '\0');
        for (int x = 0; x < nSize; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.writeRawData(row.constData(), nMaskStride);
    }
    return bytes;
}

// A Windows icon file of every size: bitmaps for the small ones, PNG for 256, which is how
// Windows expects its largest icon.
QByteArray IcoBytes(const std::vector<QImage>& images) {
    std::vector<QByteArray> entries;
    for (const QImage& image : images) {
        entries.push_back(image.width() >= 256 ? PngBytes(image) : DibBytes(image));
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16{0} << quint16{1} << static_cast<quint16>(images.size());
    quint32 nOffset = static_cast<quint32>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        const auto nSide = static_cast<quint8>(images[i].width() % 256);
        const auto nBytes = static_cast<quint32>(entries[i].size());
        out << nSide << nSide << quint8{0} << quint8{0} << quint16{1} << quint16{32} << nBytes
            << nOffset;
        nOffset += nBytes;
    }
    for (const QByteArray& entry : entries) {
        out.writeRawData(entry.constData(), static_cast<int>(entry.size()));
    }
    return bytes;
}

bool WriteFile(const QString& strPath, const QByteArray& bytes) {
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", qPrintable(strPath));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon RES-FOLDER\n");
        return 2;
    }
    const QString strRes = QString::fromLocal8Bit(argv[1]);
    std::vector<QImage> images;
    for (const int nSize : app::kIconSizes) {
        images.push_back(DrawIcon(nSize));
        if (!WriteFile(QStringLiteral("%1/icons/mathwall2-%2.png").arg(strRes).arg(nSize),
                       PngBytes(images.back()))) {
            return 1;
        }
    }
    return WriteFile(strRes + QStringLiteral("/mathwall2.ico"), IcoBytes(images)) ? 0 : 1;
}
