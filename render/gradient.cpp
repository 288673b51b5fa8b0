#include "render/gradient.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace render {
namespace {

bool IsWritable(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return true;
        default:
            return false;
    }
}

// All writable formats store 0xAARRGGBB words, and an opaque pixel reads the same premultiplied.
QRgb ToPixel(Color16 c) {
    return 0xFF000000u | static_cast<QRgb>(c.red >> 8) << 16 |
           static_cast<QRgb>(c.green >> 8) << 8 | static_cast<QRgb>(c.blue >> 8);
}

QRgb* Line(QImage& image, std::int64_t y) {
    return reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
}

struct Span {
    int begin;
    int end;
};

// The part of [from, to) inside [0, limit); never inverted, so loops over it stay short.
Span Clip(int from, int to, int limit) {
    const int begin = std::clamp(from, 0, limit);
    return {begin, std::max(begin, std::clamp(to, 0, limit))};
}

std::uint16_t LerpChannel(std::uint16_t from, std::uint16_t to, std::int64_t step,
                          std::int64_t steps) {
    return static_cast<std::uint16_t>(from + (std::int64_t{to} - from) * step / steps);
}

// Step 0 is exactly `from` and step `steps` exactly `to`.
Color16 Lerp(Color16 from, Color16 to, std::int64_t step, std::int64_t steps) {
    if (steps <= 0) {
        return from;
    }
    return {LerpChannel(from.red, to.red, step, steps),
            LerpChannel(from.green, to.green, step, steps),
            LerpChannel(from.blue, to.blue, step, steps)};
}

// Coordinates are doubled so that pixel centres land on odd integers and every coverage
// test is exact. Whether neighbouring triangles share pixels correctly depends on the exact sign
// of the edge functions, and in 64 bits they cannot overflow: vertices within
// +-kMaxTriangleCoordinate = 2^28 lie within +-2^29 doubled, and a triangle is sampled only at
// the centres of its bounding box's columns, one past the last included, and rows, so within
// +-(2^29 + 1). A difference of two vertices is then at most 2^30 in size, one from a vertex to a
// centre at most 2^30 + 1, each product in Cross at most 2^60 + 2^30, and Cross below 2^62.
struct Point {
    std::int64_t x;
    std::int64_t y;
};

Point Doubled(const GradientVertex& v) {
    return {std::int64_t{v.x} * 2, std::int64_t{v.y} * 2};
}

std::int64_t Cross(Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// One edge of a triangle wound so that Cross is positive inside, tracked across a row of samples.
struct Edge {
    Point a;
    Point b;
    std::int64_t threshold;  // the smallest value that counts as inside

    Edge(Point from, Point to) : a(from), b(to) {
        // Top-left rule: samples exactly on a top or left edge belong to this triangle, those on
        // a bottom or right edge to its neighbour.
        const std::int64_t dx = b.x - a.x;
        const std::int64_t dy = b.y - a.y;
        threshold = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1;
    }
    [[nodiscard]] std::int64_t At(Point p) const { return Cross(a, b, p); }
    [[nodiscard]] std::int64_t StepX() const { return -(b.y - a.y) * 2; }
};

std::uint16_t BlendChannel(std::uint16_t c0, std::uint16_t c1, std::uint16_t c2, double w1,
                           double w2) {
    // Anchoring on c0 keeps a flat triangle exactly its colour despite rounding in the weights.
    const double value = c0 + (c1 - c0) * w1 + (c2 - c0) * w2;
    return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 0xFF00L));
}

// Keeps the edge functions within 64 bits; see Point.
GradientVertex WithinBound(GradientVertex v) {
    v.x = std::clamp(v.x, -kMaxTriangleCoordinate, kMaxTriangleCoordinate);
    v.y = std::clamp(v.y, -kMaxTriangleCoordinate, kMaxTriangleCoordinate);
    return v;
}

void FillTriangle(QImage& target, GradientVertex v0, GradientVertex v1, GradientVertex v2) {
    v0 = WithinBound(v0);
    v1 = WithinBound(v1);
    v2 = WithinBound(v2);
    // Wind every triangle the same way so the inside is where all edge functions are positive.
    if (Cross(Doubled(v0), Doubled(v1), Doubled(v2)) < 0) {
        std::swap(v1, v2);
    }
    const Point p0 = Doubled(v0);
    const Point p1 = Doubled(v1);
    const Point p2 = Doubled(v2);
    const std::int64_t area = Cross(p0, p1, p2);
    if (area == 0) {
        return;
    }
    const Edge opposite0(p1, p2);
    const Edge opposite1(p2, p0);
    const Edge opposite2(p0, p1);
    const Color16 c0 = ToColor16(v0.cr);
    const Color16 c1 = ToColor16(v1.cr);
    const Color16 c2 = ToColor16(v2.cr);

    // Pixel x has its centre inside [min, max] exactly when min <= x < max.
    const Span columns =
        Clip(std::min({v0.x, v1.x, v2.x}), std::max({v0.x, v1.x, v2.x}), target.width());
    const Span rows =
        Clip(std::min({v0.y, v1.y, v2.y}), std::max({v0.y, v1.y, v2.y}), target.height());
    if (columns.begin == columns.end) {
        return;  // the image has no column of the bounding box to sample
    }
    const double invArea = 1.0 / static_cast<double>(area);

    for (int y = rows.begin; y < rows.end; ++y) {
        const Point first{std::int64_t{columns.begin} * 2 + 1, std::int64_t{y} * 2 + 1};
        std::int64_t w0 = opposite0.At(first);
        std::int64_t w1 = opposite1.At(first);
        std::int64_t w2 = opposite2.At(first);
        QRgb* line = Line(target, y);
        for (int x = columns.begin; x < columns.end; ++x) {
            if (w0 >= opposite0.threshold && w1 >= opposite1.threshold &&
                w2 >= opposite2.threshold) {
                const double b1 = static_cast<double>(w1) * invArea;
                const double b2 = static_cast<double>(w2) * invArea;
                line[x] = ToPixel({BlendChannel(c0.red, c1.red, c2.red, b1, b2),
                                   BlendChannel(c0.green, c1.green, c2.green, b1, b2),
                                   BlendChannel(c0.blue, c1.blue, c2.blue, b1, b2)});
            }
            w0 += opposite0.StepX();
            w1 += opposite1.StepX();
            w2 += opposite2.StepX();
        }
    }
}

// Saturates instead of overflowing, for panels near the ends of the int range.
int Offset(int coordinate, std::int64_t by) {
    return static_cast<int>(std::clamp<std::int64_t>(coordinate + by, INT_MIN, INT_MAX));
}

RECT Inset(RECT rc, int by) {
    return {Offset(rc.left, by), Offset(rc.top, by), Offset(rc.right, -std::int64_t{by}),
            Offset(rc.bottom, -std::int64_t{by})};
}

}  // namespace

Color16 ToColor16(COLORREF cr) {
    return {static_cast<std::uint16_t>((cr & 0xFFu) << 8), static_cast<std::uint16_t>(cr & 0xFF00u),
            static_cast<std::uint16_t>((cr >> 8) & 0xFF00u)};
}

void FillGradientV(QImage& target, RECT rc, COLORREF crTop, COLORREF crBottom) {
    if (!IsWritable(target)) {
        return;
    }
    const Span rows = Clip(rc.top, rc.bottom, target.height());
    const Span columns = Clip(rc.left, rc.right, target.width());
    const Color16 top = ToColor16(crTop);
    const Color16 bottom = ToColor16(crBottom);
    // The first and the last row carry the two colours exactly, so a panel's frame is the same
    // colour on all four outer sides.
    const std::int64_t lastRow = std::int64_t{rc.bottom} - rc.top - 1;
    for (int y = rows.begin; y < rows.end; ++y) {
        const QRgb pixel = ToPixel(Lerp(top, bottom, std::int64_t{y} - rc.top, lastRow));
        QRgb* line = Line(target, y);
        std::fill(line + columns.begin, line + columns.end, pixel);
    }
}

void FillGradientH(QImage& target, RECT rc, COLORREF crLeft, COLORREF crRight) {
    if (!IsWritable(target)) {
        return;
    }
    const Span rows = Clip(rc.top, rc.bottom, target.height());
    const Span columns = Clip(rc.left, rc.right, target.width());
    const Color16 left = ToColor16(crLeft);
    const Color16 right = ToColor16(crRight);
    const std::int64_t lastColumn = std::int64_t{rc.right} - rc.left - 1;
    std::vector<QRgb> row;
    row.reserve(static_cast<std::size_t>(columns.end - columns.begin));
    for (int x = columns.begin; x < columns.end; ++x) {
        row.push_back(ToPixel(Lerp(left, right, std::int64_t{x} - rc.left, lastColumn)));
    }
    for (int y = rows.begin; y < rows.end; ++y) {
        std::copy(row.begin(), row.end(), Line(target, y) + columns.begin);
    }
}

void FillGradientTriangles(QImage& target, std::vector<GradientVertex> vertices,
                           const std::vector<GradientTriangle>& triangles) {
    if (!IsWritable(target)) {
        return;
    }
    for (const GradientTriangle& t : triangles) {
        if (t.nVertex1 < vertices.size() && t.nVertex2 < vertices.size() &&
            t.nVertex3 < vertices.size()) {
            FillTriangle(target, vertices[t.nVertex1], vertices[t.nVertex2], vertices[t.nVertex3]);
        }
    }
}

GradientMesh BevelCornerMesh(RECT rcOuter, int nBorder, COLORREF crEdge, COLORREF crInner) {
    const auto [L, T, R, B] = rcOuter;
    const RECT inner = Inset(rcOuter, nBorder);
    const int iL = inner.left;
    const int iT = inner.top;
    const int iR = inner.right;
    const int iB = inner.bottom;
    const COLORREF E = crEdge;
    const COLORREF I = crInner;
    return {
        {
            // top left
            {L, T, E},
            {L, iT, E},
            {iL, iT, I},
            {iL, T, E},
            // bottom left
            {L, iB, E},
            {L, B, E},
            {iL, B, E},
            {iL, iB, I},
            // bottom right
            {iR, iB, I},
            {iR, B, E},
            {R, B, E},
            {R, iB, E},
            // top right
            {iR, T, E},
            {iR, iT, I},
            {R, iT, E},
            {R, T, E},
        },
        {{0, 1, 2},
         {0, 2, 3},
         {4, 5, 7},
         {7, 5, 6},
         {8, 9, 10},
         {10, 11, 8},
         {12, 13, 15},
         {15, 13, 14}},
    };
}

void DrawBevelPanel(QImage& target, RECT rcOuter, int nBorder, COLORREF crEdge, COLORREF crInner) {
    const std::int64_t width = std::int64_t{rcOuter.right} - rcOuter.left;
    const std::int64_t height = std::int64_t{rcOuter.bottom} - rcOuter.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const int border =
        static_cast<int>(std::clamp<std::int64_t>(nBorder, 0, std::min(width, height) / 2));
    const RECT in = Inset(rcOuter, border);
    FillGradientV(target, {in.left, rcOuter.top, in.right, in.top}, crEdge, crInner);
    FillGradientV(target, {in.left, in.bottom, in.right, rcOuter.bottom}, crInner, crEdge);
    FillGradientH(target, {rcOuter.left, in.top, in.left, in.bottom}, crEdge, crInner);
    FillGradientH(target, {in.right, in.top, rcOuter.right, in.bottom}, crInner, crEdge);
    GradientMesh corners = BevelCornerMesh(rcOuter, border, crEdge, crInner);
    FillGradientTriangles(target, std::move(corners.vertices), corners.triangles);
    FillGradientV(target, in, crInner, crInner);
}

}  // namespace render
