/*
 * Checks that drawing a ball through the sprite leaves the same bytes as painting the smoothed
 * circle directly. Both tests paint the two ways onto separate copies of one noisy picture and
 * compare the rows in memory, so a difference of one bit in one channel fails. The first walks a
 * grid over the field with a plain painter; the second takes chosen places with clips, transforms
 * and another pixel format.
 */
#include "render/ball_sprite.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr QSize kField(684, 441);
constexpr int kSize = 20;
const QColor kRed(255, 0, 0);

QImage Noise(QSize size, QImage::Format format, std::mt19937& random) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The top byte is fixed at 0xFF and the generator fills the other three, so blending
            // at the smoothed edge meets varied colours underneath.
            row[x] = 0xFF000000u | (static_cast<QRgb>(random()) & 0xFFFFFFu);
        }
    }
    return image.convertToFormat(format);
}

// The ball as the frame draws it in place: a smoothed red circle with a black outline, touching
// the four edges of its box.
void Circle(QPainter& painter, QPoint at) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(kRed);
    // The half-pixel inset makes room for the pen, which reaches 0.5 to either side of the path:
    // at x = 100 the path runs from 100.5 to 119.5 and the outline fills 100 to 120.
    painter.drawEllipse(QRectF(at.x() + 0.5, at.y() + 0.5, kSize - 1, kSize - 1));
}

render::BallSprite MeasuredBall() {
    render::BallSprite ball(kSize, kRed);
    ball.Measure();
    return ball;
}

// Whether two images hold the same bytes over the rows [top, bottom) that both have.
bool SameBytes(const QImage& a, const QImage& b, int top, int bottom) {
    // Height and row length are taken from `a`, so both images must share size and format.
    for (int y = std::max(top, 0); y < std::min(bottom, a.height()); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                        static_cast<std::size_t>(a.bytesPerLine())) != 0) {
            return false;
        }
    }
    return true;
}

// Everywhere on the field the game can put the ball, over every colour, the sprite gives every
// bit that drawing the circle there gives.
TEST(BallSpriteTest, IsTheSmoothedCircleWhereverTheGamePutsIt) {
    std::mt19937 random(3);
    const QImage under = Noise(kField, QImage::Format_RGB32, random);
    const render::BallSprite ball = MeasuredBall();
    QImage viaSprite = under.copy();
    QImage viaCircle = under.copy();
    // Puts back the rows just compared, from one above the ball to one below it, which spares
    // copying the whole field for each place.
    const auto restore = [&under](QImage& image, int top) {
        for (int y = std::max(top, 0); y < std::min(top + kSize + 2, kField.height()); ++y) {
            std::memcpy(image.scanLine(y), under.constScanLine(y),
                        static_cast<std::size_t>(image.bytesPerLine()));
        }
    };
    int nCompared = 0;
    for (int y = 0; y + kSize <= kField.height(); y += 5) {
        for (int x = 0; x + kSize <= kField.width(); x += 5) {
            {
                // The block ends the painter before the image's rows are read and overwritten
                // directly.
                QPainter painter(&viaSprite);
                ball.Draw(painter, {x, y});
            }
            {
                QPainter painter(&viaCircle);
                Circle(painter, {x, y});
            }
            ASSERT_TRUE(SameBytes(viaSprite, viaCircle, y - 1, y + kSize + 1)) << x << "," << y;
            restore(viaSprite, y - 1);
            restore(viaCircle, y - 1);
            ++nCompared;
        }
    }
    // Guards against loops that cover less than intended: x runs from 0 to 660 in 133 steps and y
    // from 0 to 420 in 85.
    EXPECT_EQ(nCompared, 133 * 85);
}

// Clipped, over the target's edges, on other formats and through a transform, the ball is still
// what the circle drawn there is, and nothing outside the clip changes.
TEST(BallSpriteTest, IsTheSmoothedCircleOnAnyTarget) {
    struct Case {
        const char* what;
        QImage::Format format;
        QTransform transform;
        QRegion clip;
        // Each place must leave part of the ball inside the target and the clip, or the check that
        // the picture changed fails.
        std::vector<QPoint> places;
    };
    const std::vector<Case> cases = {
        {"on whole pixels anywhere",
         QImage::Format_RGB32,
         {},
         {},
         {{1, 2}, {333, 217}, {663, 420}}},
        {"over the edges",
         QImage::Format_RGB32,
         {},
         {},
         {{-5, 100}, {-10, -10}, {670, 200}, {300, -1}, {300, 430}, {676, 433}}},
        {"clipped through the ball",
         QImage::Format_RGB32,
         {},
         QRegion(100, 100, 12, 40) + QRegion(0, 240, 684, 3),
         {{95, 95}, {100, 230}, {105, 105}}},
        {"moved by the painter",
         QImage::Format_RGB32,
         QTransform::fromTranslate(7, 3),
         {},
         {{50, 50}}},
        {"twice as large", QImage::Format_RGB32, QTransform::fromScale(2, 2), {}, {{50, 50}}},
        {"in fewer colours", QImage::Format_RGB16, {}, {}, {{50, 50}}},
    };
    std::mt19937 random(5);
    const render::BallSprite ball = MeasuredBall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One generator serves all cases, so a case's background depends on those before it.
        const QImage under = Noise(kField, c.format, random);
        for (const QPoint at : c.places) {
            SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
            QImage viaSprite = under.copy();
            QImage viaCircle = under.copy();
            for (QImage* pImage : {&viaSprite, &viaCircle}) {
                QPainter painter(pImage);
                painter.setTransform(c.transform);
                // An empty region here means no clip, so it is not handed to the painter.
                if (!c.clip.isEmpty()) {
                    painter.setClipRegion(c.clip);
                }
                if (pImage == &viaSprite) {
                    ball.Draw(painter, at);
                } else {
                    Circle(painter, at);
                }
            }
            // Compares the full height, so a stray change far from the ball is caught too.
            EXPECT_TRUE(SameBytes(viaSprite, viaCircle, 0, kField.height()));
            // Without this, two drawings that both left the picture untouched would pass as equal.
            EXPECT_NE(viaCircle, under);
        }
    }
}

}  // namespace
