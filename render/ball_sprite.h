#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace render {

// The ball: a smoothed circle with a black outline one pixel wide, touching the four edges of its
// square box, drawn as QPainter draws it, for a fraction of the cost of laying the circle out at
// every frame.
//
// QPainter fills the circle and then draws its outline, each blending its colour into every pixel
// it reaches by how much of the pixel it covers. At whole-pixel positions the coverage is the same
// wherever the box lies, so each pixel of the box comes out as a fixed function of the pixel under
// it, channel by channel: the fill's blend, worked out from its coverage, and then the outline's,
// which a grey outline gives every channel alike and which is measured once for every value a
// channel can take. Drawing looks the pixels up from those. Where the box does not lie wholly on
// the target (the outline is clipped to the target's edges differently from the rest), or the
// target is not an image of Format_RGB32 painted without a transform, the circle is drawn in place,
// as it is until the blends have been measured.
class BallSprite {
  public:
    BallSprite(int nSize, QColor fill);

    // Measures the blends once; they take longer than drawing the circle a few times.
    void Measure();

    // Draws the ball with its box's top-left corner at `at`, as QPainter would draw it with the
    // painter's clip, SourceOver and full opacity.
    void Draw(QPainter& painter, QPoint at) const;

  private:
    // One pixel of the box that the ball changes.
    struct Pixel {
        int x;  // in the box and its margin
        int y;
        int nCover;    // how much of it the fill covers, 0 to 255
        int nOutline;  // its outline's table in m_outlines, or -1 where the outline leaves it
    };
    using Table = std::array<std::uint8_t, 256>;

    [[nodiscard]] QRectF Circle(QPoint at) const;
    void DrawCircle(QPainter& painter, QPoint at) const;
    void MeasureCover();
    void MeasureOutline();

    int m_nSize;
    QColor m_fill;
    std::vector<Pixel> m_pixels;
    std::vector<Table> m_outlines;
};

}  // namespace render
