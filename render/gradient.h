#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

// Gradient fills drawn straight into 32-bit QImages.
//
// Targets must be Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied; every pixel written
// is opaque. Images in any other format (and null images) are left untouched, so a caller never
// pays for a hidden conversion. All drawing is clipped to the image, and coordinates may be any
// int: the work done depends only on the visible area.
namespace render {

// Triangle vertices farther out than this on either axis are drawn as if on it; no window comes
// near it.
inline constexpr int kMaxTriangleCoordinate = 1 << 28;

using COLORREF =
    std::uint32_t;  // 0x00BBGGRR: red bits 0-7, green 8-15, blue 16-23; top byte unused

struct RECT {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
};

struct GradientVertex {
    int x;
    int y;
    COLORREF cr;
};

// 0-based indices into the vertex list.
struct GradientTriangle {
    unsigned nVertex1;
    unsigned nVertex2;
    unsigned nVertex3;
};

// A colour with each channel widened to 16 bits; blending happens at this precision and a pixel
// keeps the high byte of each channel.
struct Color16 {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;

    friend bool operator==(const Color16&, const Color16&) = default;
};

Color16 ToColor16(COLORREF cr);

// Rows run from exactly crTop in the first row to exactly crBottom in the last. Clipping never
// changes the colour of a pixel.
void FillGradientV(QImage& target, RECT rc, COLORREF crTop, COLORREF crBottom);

// Columns run from exactly crLeft in the first column to exactly crRight in the last.
void FillGradientH(QImage& target, RECT rc, COLORREF crLeft, COLORREF crRight);

// Gouraud-shades each triangle, sampling at pixel centres with the top-left rule, so triangles
// sharing an edge cover each pixel exactly once. Degenerate triangles and triangles with an index
// past the end of the vertex list draw nothing.
void FillGradientTriangles(QImage& target, std::vector<GradientVertex> vertices,
                           const std::vector<GradientTriangle>& triangles);

struct GradientMesh {
    std::vector<GradientVertex> vertices;
    std::vector<GradientTriangle> triangles;
};

// The four nBorder x nBorder corners of a bevel panel, each split along the diagonal from its
// outer corner (crEdge) to its inner corner (crInner): 16 vertices and 8 triangles.
GradientMesh BevelCornerMesh(RECT rcOuter, int nBorder, COLORREF crEdge, COLORREF crInner);

// A raised panel: a border nBorder wide shading from crEdge at the outside to crInner, around a
// centre filled with crInner. The border is limited to half the panel's shorter side, so nothing
// is ever painted outside rcOuter.
void DrawBevelPanel(QImage& target, RECT rcOuter, int nBorder, COLORREF crEdge, COLORREF crInner);

}  // namespace render
