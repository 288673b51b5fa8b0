/*
 * Draws gradients into small in-memory images and reads the pixels back to pin down colour,
 * coverage and clipping. Colours go in as COLORREF, with red in the low byte, and come back as
 * QRgb, with blue in the low byte, so expected values are written in the other byte order. The
 * tests move from colour widening through linear fills and triangles to the bevel panel, which is
 * checked as strips, corners and centre that must join up. Small helpers supply the blank canvas,
 * the colour tolerance, an independent geometric answer and a hash of the pixels. Unpainted pixels
 * are recognised by their background colour, so a drawing must never produce that colour itself.
 */
#include "render/gradient.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace render {
namespace {

// Both backgrounds carry 0xFF in the top byte because QImage::pixel returns opaque values for
// Format_RGB32; without it no comparison with a read pixel would match.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kSentinel = 0xFF123456u;

// The fill value is written as a raw pixel, so it must already be in the image's own 0xFFRRGGBB
// layout.
QImage Blank(int width, int height, QRgb fill = kBlack) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The largest difference in any colour channel.
int Distance(QRgb a, QRgb b) {
    // Alpha is left out, so a test that cares about opacity has to compare whole pixels instead.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST(ToColor16, WidensEachChannelAndIgnoresTheTopByte) {
    struct Case {
        COLORREF cr;
        Color16 expected;
    };
    // The low byte is red: 0x00123456 gives red 0x56, green 0x34 and blue 0x12, each moved up
    // eight bits. Full intensity therefore becomes 0xFF00 and not 0xFFFF. The last two rows set
    // the top byte and expect the same kind of result as without it.
    const Case cases[] = {
        {0x00000000u, {0, 0, 0}},
        {0x00FFFFFFu, {0xFF00, 0xFF00, 0xFF00}},
        {0x00123456u, {0x5600, 0x3400, 0x1200}},
        {0xFF123456u, {0x5600, 0x3400, 0x1200}},
        {0xAB0000FFu, {0xFF00, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToColor16(c.cr), c.expected) << std::hex << c.cr;
    }
}

// Both linear fills, seen along their gradient: `along` indexes the rows of a vertical fill and
// the columns of a horizontal one.
struct Direction {
    const char* name;
    std::function<void(QImage&, RECT, COLORREF, COLORREF)> fill;
    // Swaps the coordinates where needed, so one test body can walk either gradient without
    // knowing which way it runs.
    std::function<QRgb(const QImage&, int along, int across)> pixel;
    bool vertical;
};

const Direction kDirections[] = {
    {"vertical", FillGradientV,
     [](const QImage& image, int along, int across) { return image.pixel(across, along); }, true},
    {"horizontal", FillGradientH,
     [](const QImage& image, int along, int across) { return image.pixel(along, across); }, false},
};

TEST(LinearGradient, StartsExactlyAndEndsOneStepShortOfTheFarColour) {
    constexpr int kLength = 100;
    constexpr int kBreadth = 40;
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.name);
        // The long side follows the gradient, so both directions are tested over the same 100
        // steps.
        QImage image = d.vertical ? Blank(kBreadth, kLength) : Blank(kLength, kBreadth);
        // Red and blue both fall from 200 to 50 while green stays at 255. That is 150 over 100
        // rows or columns, or 1.5 a step, which is why neighbours may differ by up to 2.
        d.fill(image, {0, 0, image.width(), image.height()}, 0x00C8FFC8u, 0x0032FF32u);

        EXPECT_EQ(d.pixel(image, 0, 0), qRgb(200, 255, 200));
        // The far colour belongs to position 100, just outside the rectangle. Position 99 is at
        // 200 - 99 * 1.5 = 51.5, hence a tolerance of 2 and not an exact match.
        EXPECT_LE(Distance(d.pixel(image, kLength - 1, 0), qRgb(50, 255, 50)), 2);
        for (int along = 0; along < kLength; ++along) {
            const QRgb first = d.pixel(image, along, 0);
            for (int across = 1; across < kBreadth; ++across) {
                // Across the gradient the colour must be constant, so each line is compared with
                // its own first pixel.
                ASSERT_EQ(d.pixel(image, along, across), first) << along << "," << across;
            }
            if (along > 0) {
                const QRgb previous = d.pixel(image, along - 1, 0);
                // Checking red is enough for the direction of change, because blue has the same
                // end values and the next check bounds the step in all three channels.
                EXPECT_LE(qRed(first), qRed(previous)) << along;
                EXPECT_LE(Distance(first, previous), 2) << along;
            }
        }
    }
}

// Every drawing call, placed relative to an origin so the same shape can be drawn shifted.
struct Drawing {
    const char* name;
    std::function<void(QImage&, int dx, int dy)> draw;
};

const Drawing kDrawings[] = {
    {"vertical",
     [](QImage& image, int dx, int dy) {
         // With no shift the rectangle starts 10 rows above the image and is 60 rows tall, so
         // image row 0 must show the colour one sixth of the way down. A fill that restarted its
         // gradient at the clipped edge would show the first colour there.
         FillGradientV(image, {dx - 20, dy - 10, dx + 25, dy + 50}, 0x00FF0000u, 0x000080FFu);
     }},
    {"horizontal",
     [](QImage& image, int dx, int dy) {
         FillGradientH(image, {dx - 15, dy + 5, dx + 45, dy + 40}, 0x0000FF00u, 0x00FF00FFu);
     }},
    {"triangles",
     [](QImage& image, int dx, int dy) {
         FillGradientTriangles(image,
                               {{dx - 25, dy - 5, 0x000000FFu},
                                {dx + 50, dy + 10, 0x0000FF00u},
                                {dx + 5, dy + 45, 0x00FF0000u}},
                               {{0, 1, 2}});
     }},
    {"bevel",
     [](QImage& image, int dx, int dy) {
         // The border of 15 reaches from column -12 to column 2 on the left, so the image's edge
         // cuts through the border's gradient and its corner triangles.
         DrawBevelPanel(image, {dx - 12, dy - 8, dx + 44, dy + 37}, 15, 0x00FF6464u, 0x00FFDCDCu);
     }},
};

TEST(Clipping, NeverChangesTheColourOfAVisiblePixel) {
    // Each shape hangs over every side of a 30x30 image; a 110x110 image shows all of it.
    constexpr int kShift = 40;
    // The shift of 40 is larger than the furthest negative offset, 25, and the furthest positive
    // one, 50, lands at 90, so nothing is cut off in the 110x110 image.
    for (const Drawing& d : kDrawings) {
        SCOPED_TRACE(d.name);
        QImage clipped = Blank(30, 30, kSentinel);
        QImage whole = Blank(110, 110, kSentinel);
        d.draw(clipped, 0, 0);
        d.draw(whole, kShift, kShift);
        for (int y = 0; y < clipped.height(); ++y) {
            for (int x = 0; x < clipped.width(); ++x) {
                // Pixels outside the shape are compared too: they must hold the sentinel in both
                // images, so a clipped drawing that paints too much or too little also fails.
                ASSERT_EQ(clipped.pixel(x, y), whole.pixel(x + kShift, y + kShift))
                    << x << "," << y;
            }
        }
    }
}

TEST(Clipping, EmptyInvertedAndOffImageRectsDrawNothing) {
    // Right and bottom are exclusive, so {-30, 0, 0, 10} ends just before column 0 and {30, 0, 60,
    // 10} starts just past column 29. For the rectangle running from INT_MAX to INT_MIN, a width
    // taken in 32 bits would wrap round to 1 and look valid, so emptiness has to be decided
    // without that subtraction overflowing.
    const RECT rects[] = {
        {5, 5, 5, 20},
        {5, 5, 20, 5},
        {20, 20, 5, 5},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {-30, 0, 0, 10},
        {30, 0, 60, 10},
        {0, -30, 10, 0},
        {0, 30, 10, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5},
    };
    const std::function<void(QImage&, RECT)> fills[] = {
        [](QImage& image, RECT rc) { FillGradientV(image, rc, 0x00FFFFFFu, 0x00808080u); },
        [](QImage& image, RECT rc) { FillGradientH(image, rc, 0x00FFFFFFu, 0x00808080u); },
        [](QImage& image, RECT rc) { DrawBevelPanel(image, rc, 3, 0x00FFFFFFu, 0x00808080u); },
    };
    const QImage untouched = Blank(30, 30, kSentinel);
    for (const RECT& rc : rects) {
        for (const auto& fill : fills) {
            // QImage copies share their pixels until one is written to, so each fill gets its own
            // image and the reference keeps its sentinel.
            QImage image = untouched;
            fill(image, rc);
            EXPECT_EQ(image, untouched)
                << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        }
    }
}

TEST(Clipping, TheWholeIntRangeFillsTheImageCheaply) {
    // The width and height are 2^32 - 1, which does not fit an int. The image sits 2^31 from the
    // start, halfway along, so the black to white fills give about 127 throughout. A loop over all
    // the rectangle's rows instead of the visible ones would run some four billion times.
    const RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const QRgb midGrey = qRgb(127, 127, 127);

    QImage vertical = Blank(16, 16);
    FillGradientV(vertical, everything, 0x00000000u, 0x00FFFFFFu);
    QImage horizontal = Blank(16, 16);
    FillGradientH(horizontal, everything, 0x00000000u, 0x00FFFFFFu);
    QImage panel = Blank(16, 16);
    DrawBevelPanel(panel, everything, 10, 0x00000000u, 0x00FFDCDCu);
    // The image lies just inside the inner corner of a border two billion pixels wide.
    QImage hugeBorder = Blank(16, 16);
    // INT_MIN + INT_MAX is -1 and INT_MAX - INT_MAX is 0, so the centre is the single pixel (-1,
    // -1) and the image falls in the bottom right corner piece. Sixteen pixels out of two billion
    // barely move the colour from the inner one, hence a tolerance of 1 where the narrow border
    // above must match exactly.
    DrawBevelPanel(hugeBorder, everything, INT_MAX, 0x00000000u, 0x00FFDCDCu);

    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_LE(Distance(vertical.pixel(x, y), midGrey), 1);
            EXPECT_LE(Distance(horizontal.pixel(x, y), midGrey), 1);
            EXPECT_EQ(panel.pixel(x, y), qRgb(220, 220, 255));
            EXPECT_LE(Distance(hugeBorder.pixel(x, y), qRgb(220, 220, 255)), 1);
        }
    }
}

// Drawing a mesh one triangle at a time, how many triangles painted each pixel.
std::vector<int> Coverage(int width, int height, const std::vector<GradientVertex>& vertices,
                          const std::vector<GradientTriangle>& triangles) {
    // One counter per pixel, row after row: pixel (x, y) is at y * width + x.
    std::vector<int> counts(static_cast<size_t>(width * height), 0);
    for (const GradientTriangle& t : triangles) {
        // Each triangle gets a fresh image. Drawn together, a second triangle would paint over the
        // first and a pixel covered twice would look the same as one covered once. The vertices
        // must not be black, or a painted pixel would go uncounted.
        QImage image = Blank(width, height);
        // The full vertex list is passed along with the single triangle, so its indices keep their
        // meaning.
        FillGradientTriangles(image, vertices, {t});
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (image.pixel(x, y) != kBlack) {
                    ++counts[static_cast<size_t>(y) * static_cast<size_t>(width) +
                             static_cast<size_t>(x)];
                }
            }
        }
    }
    return counts;
}

// -1, 0 or 1 for a point outside, on the boundary of or inside a convex polygon given in order.
int Side(const std::vector<GradientVertex>& polygon, double px, double py) {
    // Walks the edges and takes the sign of the cross product, which tells the side of each edge
    // the point is on. Signs are compared with one another and not with a fixed one, so either
    // winding works. For the square (3,2)-(13,12) the point (3.5, 2.5) gives 5, 95, 95 and 5, all
    // positive, so it is inside.
    bool onBoundary = false;
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const GradientVertex& a = polygon[i];
        const GradientVertex& b = polygon[(i + 1) % polygon.size()];
        // Converting before subtracting keeps INT_MAX - INT_MIN from overflowing. The int plane's
        // outline has only horizontal and vertical edges, so one of the two products is zero there
        // and rounding cannot flip the sign.
        const double cross = (static_cast<double>(b.x) - a.x) * (py - a.y) -
                             (static_cast<double>(b.y) - a.y) * (px - a.x);
        // Zero means the point is on the line through the edge, which may lie beyond the edge's
        // ends. The loop therefore goes on, since two other edges with opposite signs still prove
        // the point to be outside.
        if (cross == 0) {
            onBoundary = true;
            continue;
        }
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return -1;
        }
        sign = s;
    }
    return onBoundary ? 0 : 1;
}

// One flat colour keeps the coverage tests independent of interpolation and is never mistaken for
// the black background.
GradientVertex White(int x, int y) {
    return {x, y, 0x00FFFFFFu};
}

TEST(FillGradientTriangles, TrianglesSharingEdgesCoverEachPixelOnce) {
    struct Case {
        const char* name;
        std::vector<GradientVertex> vertices;
        std::vector<GradientTriangle> triangles;
        std::vector<GradientVertex> outline;  // the convex union of the triangles
    };
    // Both diagonals pass exactly through pixel centres, such as (3.5, 2.5) on one and (12.5, 2.5)
    // on the other, so those pixels touch both triangles and must still be painted once.
    const std::vector<GradientVertex> square = {White(3, 2), White(13, 2), White(13, 12),
                                                White(3, 12)};
    // The 1:3 diagonal also meets centres: (4.5, 2.5) is 1.5 across and 0.5 down from the corner.
    const std::vector<GradientVertex> wide = {White(3, 2), White(33, 2), White(33, 12),
                                              White(3, 12)};
    const std::vector<GradientVertex> plane = {White(INT_MIN, INT_MIN), White(INT_MAX, INT_MIN),
                                               White(INT_MAX, INT_MAX), White(INT_MIN, INT_MAX)};
    // Spokes of slope +-1 run through pixel centres, so ties are decided on them.
    const std::vector<GradientVertex> ring = {White(5, 0),   White(28, -2), White(35, 0),
                                              White(41, 15), White(35, 30), White(5, 30),
                                              White(-1, 15)};
    // The hub takes index 0, which moves the ring's seven points to indices 1 to 7.
    std::vector<GradientVertex> fan = {White(20, 15)};
    fan.insert(fan.end(), ring.begin(), ring.end());
    std::vector<GradientTriangle> spokes;
    for (unsigned i = 1; i <= ring.size(); ++i) {
        // Gives the following ring point and wraps at the end: i = 1 gives 2, and i = 7 gives 7 %
        // 7 + 1 = 1, which closes the fan.
        const unsigned next = i % static_cast<unsigned>(ring.size()) + 1;
        // Alternate the winding: neither order may matter.
        spokes.push_back(i % 2 ? GradientTriangle{0, i, next} : GradientTriangle{0, next, i});
    }

    const Case cases[] = {
        {"square split on its diagonal", square, {{0, 1, 2}, {0, 2, 3}}, square},
        {"square split on its other diagonal", square, {{0, 1, 3}, {3, 1, 2}}, square},
        {"rectangle split on a 1:3 diagonal", wide, {{0, 2, 1}, {2, 0, 3}}, wide},
        {"fan of seven triangles", fan, spokes, ring},
        {"the int plane split on its diagonal", plane, {{0, 1, 2}, {0, 3, 2}}, plane},
    };
    constexpr int kWidth = 40;
    constexpr int kHeight = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> counts = Coverage(kWidth, kHeight, c.vertices, c.triangles);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int count = counts[static_cast<size_t>(y) * static_cast<size_t>(kWidth) +
                                         static_cast<size_t>(x)];
                // The filler samples at pixel centres, so the geometric answer is asked for half a
                // pixel in from the coordinates.
                const int side = Side(c.outline, x + 0.5, y + 0.5);
                if (side == 0) {
                    // A centre on the outer outline may belong to no triangle, since the neighbour
                    // that would own it is absent from the mesh. It still must not be painted
                    // twice.
                    ASSERT_LE(count, 1) << x << "," << y;
                } else {
                    // Centres on inner edges count as inside the outline, so this line is what
                    // demands that one, and just one, of the adjoining triangles claims them.
                    ASSERT_EQ(count, side > 0 ? 1 : 0) << x << "," << y;
                }
            }
        }
    }
}

TEST(FillGradientTriangles, ASampleOnAnEdgeBelongsToTheTriangleRightOfIt) {
    // The centres of pixels (4,4) and (4,5) lie on the diagonals of the square (0,0)-(10,10).
    struct Case {
        const char* name;
        std::vector<GradientVertex> vertices;
        int x;
        int y;
        bool drawn;
    };
    // The coverage test accepts either owner for a tie; these cases fix which it is. Centre (4.5,
    // 4.5) has x = y and centre (4.5, 5.5) has x + y = 10, so each sits exactly on its diagonal,
    // with one triangle per side.
    const Case cases[] = {
        {"left of the rising diagonal", {White(0, 0), White(10, 10), White(0, 10)}, 4, 4, false},
        {"right of the rising diagonal", {White(0, 0), White(10, 0), White(10, 10)}, 4, 4, true},
        {"left of the falling diagonal", {White(0, 0), White(10, 0), White(0, 10)}, 4, 5, false},
        {"right of the falling diagonal", {White(10, 0), White(10, 10), White(0, 10)}, 4, 5, true},
    };
    for (const Case& c : cases) {
        QImage image = Blank(10, 10);
        FillGradientTriangles(image, c.vertices, {{0, 1, 2}});
        EXPECT_EQ(image.pixel(c.x, c.y) != kBlack, c.drawn) << c.name;
    }
}

TEST(FillGradientTriangles, VertexColoursAppearAtTheirVerticesWhateverTheWinding) {
    const std::vector<GradientVertex> vertices = {
        {0, 0, 0x000000FFu}, {200, 0, 0x0000FF00u}, {0, 200, 0x00FF0000u}};
    // All six orders of the three corners, which covers both windings and each choice of first
    // vertex.
    const std::vector<GradientTriangle> orders = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                  {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const GradientTriangle& order : orders) {
        SCOPED_TRACE(std::to_string(order.nVertex1) + std::to_string(order.nVertex2) +
                     std::to_string(order.nVertex3));
        QImage image = Blank(200, 200);
        FillGradientTriangles(image, vertices, {order});
        EXPECT_LE(Distance(image.pixel(0, 0), qRgb(255, 0, 0)), 3);
        // Column 198 is the last one painted in row 0. The centre of column 199, (199.5, 0.5), has
        // x + y = 200 and so lies on the long side, whose ties go to the triangle on its right. At
        // 198.5 of 200 the green is about 253, within the tolerance.
        EXPECT_LE(Distance(image.pixel(198, 0), qRgb(0, 255, 0)), 3);
        EXPECT_LE(Distance(image.pixel(0, 198), qRgb(0, 0, 255)), 3);
        // The centre (66.5, 66.5) is close to the centroid, so each vertex colour contributes
        // about a third of 255.
        EXPECT_LE(Distance(image.pixel(66, 66), qRgb(85, 85, 85)), 2);
        EXPECT_LE(Distance(image.pixel(99, 0), qRgb(128, 128, 0)), 2);
    }
}

TEST(FillGradientTriangles, AFlatTriangleIsExactlyItsColour) {
    QImage image = Blank(16, 16);
    const COLORREF c = 0x00C8FFC8u;
    // With equal corners any deviation is an interpolation error, even over extents of 2^32. The
    // first triangle covers the whole image and the second repaints its lower part, so both a huge
    // and an ordinary triangle are visible in the result.
    FillGradientTriangles(image,
                          {{INT_MIN, INT_MIN, c},
                           {INT_MAX, 0, c},
                           {INT_MIN, INT_MAX, c},
                           {-7, 3, c},
                           {90, 40, c},
                           {3, 77, c}},
                          {{0, 1, 2}, {3, 4, 5}});
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(image.pixel(x, y), qRgb(200, 255, 200)) << x << "," << y;
        }
    }
}

TEST(FillGradientTriangles, SkipsDegenerateAndOutOfRangeTrianglesOnly) {
    // Vertices 3 and 4 are white and used by skipped triangles alone, so painting one of those by
    // mistake would leave traces. They also lie on the line x = y with vertex 0, which makes {0,
    // 3, 4} a triangle without area.
    const std::vector<GradientVertex> vertices = {{2, 2, 0x000000FFu},
                                                  {20, 4, 0x0000FF00u},
                                                  {6, 18, 0x00FF0000u},
                                                  {11, 11, 0x00FFFFFFu},
                                                  {29, 29, 0x00FFFFFFu}};
    const std::vector<GradientTriangle> valid = {{0, 1, 2}};
    // With five vertices, index 5 is the first invalid one and UINT_MAX tests the far end, where
    // adding to the index would wrap. The valid triangle comes after bad ones and before another,
    // so stopping at the first bad entry would lose it.
    const std::vector<GradientTriangle> mixed = {{0, 3, 4},        {1, 1, 2}, {2, 2, 2}, {0, 1, 5},
                                                 {UINT_MAX, 0, 1}, {0, 1, 2}, {3, 4, 99}};

    QImage expected = Blank(30, 30);
    FillGradientTriangles(expected, vertices, valid);
    QImage actual = Blank(30, 30);
    FillGradientTriangles(actual, vertices, mixed);
    EXPECT_EQ(actual, expected);
}

// FNV-1a over the pixels, row by row.
std::uint64_t Fingerprint(const QImage& image) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                // Bytes are taken by shifting, blue first and alpha last, so the result does not
                // depend on the machine's byte order. The multiplication is meant to wrap modulo
                // 2^64, which unsigned arithmetic guarantees.
                hash = (hash ^ ((pixel >> shift) & 0xFFu)) * 0x100000001B3u;
            }
        }
    }
    return hash;
}

TEST(FillGradientTriangles, VerticesOutToTheBoundDrawAsWithWideArithmetic) {
    // Far vertices give the edge functions their largest values, and edges that run through or
    // just beside pixel centres make their last bit decide. The fingerprints were taken from a
    // filler that worked out its edge functions in 128 bits.
    constexpr int M = kMaxTriangleCoordinate;
    constexpr COLORREF kRed = 0x000000FFu;
    constexpr COLORREF kGreen = 0x0000FF00u;
    constexpr COLORREF kBlue = 0x00FF0000u;
    struct Case {
        const char* name;
        std::vector<GradientVertex> vertices;
        std::uint64_t fingerprint;
        // The two halves of the bound's square add up to the full image, 1944 + 1128 = 3072 = 64 *
        // 48. The lower half lacks the 48 centres on the diagonal, 0 + 1 + ... + 47 = 1128,
        // because ties go to the triangle on the right.
        int drawn;  // pixels of the 64x48 image
    };
    // The slivers test the last bit. In the second one, the edge from (-M, -M + 1) to (M, M - 1)
    // passes through the origin with slope (M - 1) / M, so it misses the centre (0.5, 0.5) by just
    // 0.5 / M. Any rounding there would drop or add pixels on the diagonal, of which 48 must be
    // painted.
    const Case cases[] = {
        {"bound's square, upper half",
         {{-M, -M, kRed}, {M, -M, kGreen}, {M, M, kBlue}},
         0x2D9B660952AEF765u,
         1944},
        {"bound's square, lower half",
         {{-M, -M, kRed}, {M, M, kGreen}, {-M, M, kBlue}},
         0xCCB1B384B063A155u,
         1128},
        {"sliver half a pixel wide beside centres",
         {{-M, -M, kRed}, {M, M, kGreen}, {M, M - 1, kBlue}},
         0xF70CCC1D30C75925u,
         48},
        {"sliver one unit wide at the far end",
         {{-M, -M + 1, kRed}, {M, M, kGreen}, {M, M - 1, kBlue}},
         0xF975F44B38C45E25u,
         48},
        {"shallow edge across the image",
         {{-M, 7, kRed}, {M, 20, kGreen}, {5, M, kBlue}},
         0x4FC9C1909AE49B25u,
         2176},
        {"steep edge across the image",
         {{30, -M, kRed}, {17, M, kGreen}, {-M, 0, kBlue}},
         0x4BD47488002CAB85u,
         1104},
        {"a vertex past each side",
         {{M, -M, kRed}, {-M, 5, kGreen}, {40, M, kBlue}},
         0x5D1EF44F902F3325u,
         3072},
        {"apex in the image, base at the bound",
         {{20, 10, kRed}, {-M, M, kGreen}, {M, M, kBlue}},
         0x4E52F5488177A662u,
         1273},
        {"apex in the image, base one short of the bound",
         {{24, 16, kRed}, {M - 1, -M + 1, kGreen}, {-M + 1, -M, kBlue}},
         0xD915AA301EBE4325u,
         256},
        {"field-sized triangle",
         {{0, 0, kRed}, {684, 0, kGreen}, {0, 441, kBlue}},
         0x15327817308009DCu,
         3072},
        {"small triangle",
         {{3, 2, kRed}, {45, 9, kGreen}, {11, 30, kBlue}},
         0xB367A41C9D401941u,
         560},
    };
    for (const Case& c : cases) {
        QImage image = Blank(64, 48);
        FillGradientTriangles(image, c.vertices, {{0, 1, 2}});
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Counting non-black pixels works because the weights of pure red, green and blue
                // add up to one, so the channels of a painted pixel cannot all be zero.
                drawn += image.pixel(x, y) != kBlack ? 1 : 0;
            }
        }
        EXPECT_EQ(drawn, c.drawn) << c.name;
        // Checked next to the count, so a failure shows whether the shape changed or just the
        // colours. The message prints the hash that was obtained, in hexadecimal like the table.
        EXPECT_EQ(Fingerprint(image), c.fingerprint)
            << c.name << ": 0x" << std::hex << Fingerprint(image);
    }
}

TEST(BevelCornerMesh, LaysOutFourCornersAsEightTriangles) {
    const COLORREF e = 0x00FF6464u;
    const COLORREF i = 0x00FFDCDCu;
    const GradientMesh mesh = BevelCornerMesh({10, 20, 110, 70}, 10, e, i);
    struct Expected {
        int x;
        int y;
        COLORREF cr;
    };
    // Within each corner the vertices go down the left side and up the right. Just the vertex
    // touching the panel's centre has the inner colour.
    const Expected vertices[] = {
        {10, 20, e},  {10, 30, e},  {20, 30, i},  {20, 20, e},   // top left
        {10, 60, e},  {10, 70, e},  {20, 70, e},  {20, 60, i},   // bottom left
        {100, 60, i}, {100, 70, e}, {110, 70, e}, {110, 60, e},  // bottom right
        {100, 20, e}, {100, 30, i}, {110, 30, e}, {110, 20, e},  // top right
    };
    // Each square is split from the panel's outer corner to its inner one, as with 0-2 at the top
    // left and 5-7 at the bottom left. Every triangle then has two edge-coloured vertices and one
    // inner one, so the colour changes straight inwards as in the adjoining strip. Split the other
    // way, triangle 0, 1, 3 would be flat edge colour.
    const unsigned triangles[][3] = {{0, 1, 2},  {0, 2, 3},   {4, 5, 7},    {7, 5, 6},
                                     {8, 9, 10}, {10, 11, 8}, {12, 13, 15}, {15, 13, 14}};
    ASSERT_EQ(mesh.vertices.size(), 16u);
    ASSERT_EQ(mesh.triangles.size(), 8u);
    for (size_t n = 0; n < 16; ++n) {
        EXPECT_EQ(mesh.vertices[n].x, vertices[n].x) << n;
        EXPECT_EQ(mesh.vertices[n].y, vertices[n].y) << n;
        EXPECT_EQ(mesh.vertices[n].cr, vertices[n].cr) << n;
    }
    for (size_t n = 0; n < 8; ++n) {
        EXPECT_EQ(mesh.triangles[n].nVertex1, triangles[n][0]) << n;
        EXPECT_EQ(mesh.triangles[n].nVertex2, triangles[n][1]) << n;
        EXPECT_EQ(mesh.triangles[n].nVertex3, triangles[n][2]) << n;
    }

    // The mesh keeps its size whatever the border: none at all, 40 where half the height is 25, or
    // a negative one.
    for (const int border : {0, 40, INT_MAX, INT_MIN}) {
        const GradientMesh odd = BevelCornerMesh({10, 20, 110, 70}, border, e, i);
        EXPECT_EQ(odd.vertices.size(), 16u) << border;
        EXPECT_EQ(odd.triangles.size(), 8u) << border;
    }
}

// A keypad key: a 100x60 panel with a 10 pixel border, on a larger image.
class KeypadBevel : public testing::Test {
  protected:
    static constexpr int kBorder = 10;
    // Right and bottom are exclusive, so the panel covers columns 10 to 109 and rows 10 to 69 and
    // leaves a margin of 10 sentinel pixels all round.
    static constexpr RECT kOuter{10, 10, 110, 70};
    static constexpr QRgb kEdge = qRgb(100, 100, 255);
    static constexpr QRgb kInner = qRgb(220, 220, 255);
    // One row or column of the border's gradient, which puts both colours on its first and
    // last rows.
    static constexpr int kStep = (220 - 100 + kBorder - 2) / (kBorder - 1);

    void SetUp() override {
        image_ = Blank(120, 80, kSentinel);
        DrawBevelPanel(image_, kOuter, kBorder, 0x00FF6464u, 0x00FFDCDCu);
    }

    [[nodiscard]] QRgb At(int x, int y) const { return image_.pixel(x, y); }

    QImage image_;
};

TEST_F(KeypadBevel, PaintsExactlyThePanel) {
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            const bool inside =
                x >= kOuter.left && x < kOuter.right && y >= kOuter.top && y < kOuter.bottom;
            // Both panel colours have blue at 255 and the sentinel has 0x56, so no blend of them
            // can pass for an unpainted pixel.
            ASSERT_EQ(At(x, y) != kSentinel, inside) << x << "," << y;
        }
    }
}

TEST_F(KeypadBevel, CentreIsUniformlyTheInnerColour) {
    for (int y = kOuter.top + kBorder; y < kOuter.bottom - kBorder; ++y) {
        for (int x = kOuter.left + kBorder; x < kOuter.right - kBorder; ++x) {
            ASSERT_EQ(At(x, y), kInner) << x << "," << y;
        }
    }
}

TEST_F(KeypadBevel, OutermostPixelsAreTheEdgeColour) {
    // All four strips are the edge colour on their outer side; corner pixels, sampled at their
    // centres, lie within half a step of it.
    const auto inCorner = [](int n, int from, int to) {
        // Takes a coordinate on either axis: for the columns 10 to 109 it picks out 10 to 19 and
        // 100 to 109.
        return n < from + kBorder || n >= to - kBorder;
    };
    for (int x = kOuter.left; x < kOuter.right; ++x) {
        for (const int y : {kOuter.top, kOuter.bottom - 1}) {
            if (inCorner(x, kOuter.left, kOuter.right)) {
                // A corner triangle climbs 120 levels over 10 pixels, 12 each, so a centre half a
                // pixel in is 6 away from the edge colour; the bound works out as 8.
                EXPECT_LE(Distance(At(x, y), kEdge), kStep / 2 + 1) << x << "," << y;
            } else {
                EXPECT_EQ(At(x, y), kEdge) << x << "," << y;
            }
        }
    }
    for (int y = kOuter.top; y < kOuter.bottom; ++y) {
        for (const int x : {kOuter.left, kOuter.right - 1}) {
            if (inCorner(y, kOuter.top, kOuter.bottom)) {
                EXPECT_LE(Distance(At(x, y), kEdge), kStep / 2 + 1) << x << "," << y;
            } else {
                EXPECT_EQ(At(x, y), kEdge) << x << "," << y;
            }
        }
    }
}

TEST_F(KeypadBevel, CornersBlendAlongTheDiagonalFromEdgeToInner) {
    struct Corner {
        const char* name;
        int x;  // the outermost pixel
        int y;
        int dx;  // towards the centre
        int dy;
    };
    const Corner corners[] = {
        {"top left", kOuter.left, kOuter.top, 1, 1},
        {"top right", kOuter.right - 1, kOuter.top, -1, 1},
        {"bottom left", kOuter.left, kOuter.bottom - 1, 1, -1},
        {"bottom right", kOuter.right - 1, kOuter.bottom - 1, -1, -1},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(Distance(At(c.x, c.y), kEdge), kStep);
        const int last = kBorder - 1;
        EXPECT_LE(Distance(At(c.x + last * c.dx, c.y + last * c.dy), kInner), kStep);
        // Along the diagonal, red is about 106 at the outermost pixel and rises by 12 per pixel to
        // 214 at the innermost. The gap is wide enough for a strict increase to survive rounding,
        // and both ends stay within kStep of their colours.
        for (int k = 1; k < kBorder; ++k) {
            const QRgb outer = At(c.x + (k - 1) * c.dx, c.y + (k - 1) * c.dy);
            const QRgb inner = At(c.x + k * c.dx, c.y + k * c.dy);
            EXPECT_GT(qRed(inner), qRed(outer)) << k;
            EXPECT_EQ(qBlue(inner), 255) << k;
        }
    }
}

TEST_F(KeypadBevel, NoStepAcrossAStripAndCornerSeam) {
    // Neighbours across a seam sit half a gradient step apart; everywhere else in the border they
    // differ by at most one step.
    const int iL = kOuter.left + kBorder;
    // These are the first row or column past the top and left borders but the first one inside the
    // bottom and right borders. That is why the seams below start at iL - 1 and iT - 1 on one side
    // and at iR and iB on the other.
    const int iT = kOuter.top + kBorder;
    const int iR = kOuter.right - kBorder;
    const int iB = kOuter.bottom - kBorder;
    struct Seam {
        const char* name;
        int x;  // the corner pixel at the outer end of the seam
        int y;
        int alongX;  // along the seam, away from the outside
        int alongY;
        int acrossX;  // from the corner pixel to its strip neighbour
        int acrossY;
    };
    const Seam seams[] = {
        {"top left, top strip", iL - 1, kOuter.top, 0, 1, 1, 0},
        {"top left, left strip", kOuter.left, iT - 1, 1, 0, 0, 1},
        {"top right, top strip", iR, kOuter.top, 0, 1, -1, 0},
        {"top right, right strip", kOuter.right - 1, iT - 1, -1, 0, 0, 1},
        {"bottom left, bottom strip", iL - 1, kOuter.bottom - 1, 0, -1, 1, 0},
        {"bottom left, left strip", kOuter.left, iB, 1, 0, 0, -1},
        {"bottom right, bottom strip", iR, kOuter.bottom - 1, 0, -1, -1, 0},
        {"bottom right, right strip", kOuter.right - 1, iB, -1, 0, 0, -1},
    };
    for (const Seam& s : seams) {
        SCOPED_TRACE(s.name);
        for (int k = 0; k < kBorder; ++k) {
            const int x = s.x + k * s.alongX;
            const int y = s.y + k * s.alongY;
            // Pixel k of a strip is at 100 + 13.3k and its corner neighbour at 106 + 12k. They
            // start 6 apart, meet halfway and end 6 apart the other way, so the bound of 8 holds
            // along the whole seam.
            EXPECT_LE(Distance(At(x, y), At(x + s.acrossX, y + s.acrossY)), kStep / 2 + 1) << k;
        }
    }
    for (int y = kOuter.top; y < kOuter.bottom; ++y) {
        for (int x = kOuter.left; x < kOuter.right; ++x) {
            // Comparing with the right and lower neighbour visits each pair once. The guard keeps
            // the comparison inside the panel, where the sentinel margin would otherwise look like
            // a huge step.
            if (x + 1 < kOuter.right) {
                ASSERT_LE(Distance(At(x, y), At(x + 1, y)), kStep) << x << "," << y;
            }
            if (y + 1 < kOuter.bottom) {
                ASSERT_LE(Distance(At(x, y), At(x, y + 1)), kStep) << x << "," << y;
            }
        }
    }
}

TEST(DrawBevelPanel, ABorderOfZeroFillsThePanelWithTheInnerColour) {
    QImage image = Blank(40, 30, kSentinel);
    DrawBevelPanel(image, {5, 4, 35, 26}, 0, 0x00FF6464u, 0x00FFDCDCu);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 35 && y >= 4 && y < 26;
            ASSERT_EQ(image.pixel(x, y), inside ? qRgb(220, 220, 255) : kSentinel) << x << "," << y;
        }
    }
}

TEST(DrawBevelPanel, AnOversizedBorderStaysInsideThePanel) {
    // The panel is 30 by 22, so all four positive borders exceed half of both sides, 15 and 11.
    // Opposite strips would overlap or spill out if the value were used as given, and negative
    // ones would reach outside the panel.
    for (const int border : {16, 25, 1000, INT_MAX, -5, INT_MIN}) {
        QImage image = Blank(40, 30, kSentinel);
        DrawBevelPanel(image, {5, 4, 35, 26}, border, 0x00FF6464u, 0x00FFDCDCu);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= 5 && x < 35 && y >= 4 && y < 26;
                ASSERT_EQ(image.pixel(x, y) != kSentinel, inside)
                    << border << ": " << x << "," << y;
            }
        }
    }
}

TEST(ImageFormats, ThirtyTwoBitImagesGetOpaquePixelsAndOthersAreLeftAlone) {
    struct Case {
        QImage::Format format;
        bool drawn;
    };
    const Case cases[] = {
        {QImage::Format_RGB32, true},
        {QImage::Format_ARGB32, true},
        {QImage::Format_ARGB32_Premultiplied, true},
        {QImage::Format_RGB888, false},
        {QImage::Format_Grayscale8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QImage image(8, 8, c.format);
        // A new QImage holds uninitialised pixels, so it is filled before anything is compared.
        // Starting transparent also means that alpha in the ARGB formats has to come from the
        // drawing.
        image.fill(Qt::transparent);
        const QImage before = image;
        // The three calls tile the image: the left half, the upper right quarter and, as two
        // triangles, the lower right one. Equal start and end colours make the expected pixel
        // exact.
        FillGradientV(image, {0, 0, 4, 8}, 0x00C8FFC8u, 0x00C8FFC8u);
        FillGradientH(image, {4, 0, 8, 4}, 0x00C8FFC8u, 0x00C8FFC8u);
        FillGradientTriangles(
            image,
            {{4, 4, 0x00C8FFC8u}, {8, 4, 0x00C8FFC8u}, {4, 8, 0x00C8FFC8u}, {8, 8, 0x00C8FFC8u}},
            {{0, 1, 2}, {2, 1, 3}});
        if (!c.drawn) {
            EXPECT_EQ(image, before);
            continue;
        }
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // COLORREF has zero in its top byte, so copying it without setting alpha would
                // leave the ARGB images transparent and fail here.
                EXPECT_EQ(image.pixel(x, y), qRgba(200, 255, 200, 255)) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace render
