#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <cmath>

namespace test {

// Where a rectangle of a window's template, given in dialog units, lands in pixels: with a
// horizontal unit of a quarter of the font's average character width and a vertical unit of an
// eighth of its line height, each corner rounded to the nearest pixel on its own, so that
// rectangles touching in the template touch on the screen. Worked out here apart from the
// program's conversion, so that a test of a layout does not take the program's word for it.
inline int TemplateX(const QFontMetrics& fm, int x) {
    return static_cast<int>(std::lround(x * fm.averageCharWidth() / 4.0));
}

inline int TemplateY(const QFontMetrics& fm, int y) {
    return static_cast<int>(std::lround(y * fm.height() / 8.0));
}

inline QRect TemplateRect(const QFontMetrics& fm, int x, int y, int w, int h) {
    return {QPoint(TemplateX(fm, x), TemplateY(fm, y)),
            QPoint(TemplateX(fm, x + w) - 1, TemplateY(fm, y + h) - 1)};
}

inline QSize TemplateSize(const QFontMetrics& fm, int w, int h) {
    return {TemplateX(fm, w), TemplateY(fm, h)};
}

}  // namespace test
