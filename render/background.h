#pragma once

#include <QImage>
#include <QString>
#include <array>

#include "render/gradient.h"

namespace render {

// The stage pictures, one per stage modulo 10, read from the current directory.
extern const std::array<const char*, 10> g_pszBgFiles;

// Top and bottom colours of the gradient that stands in for a missing picture.
struct BgGradient {
    COLORREF crTop;
    COLORREF crBottom;
};
extern const std::array<BgGradient, 10> g_crBgGradient;

// The largest picture that is decoded at all; a file claiming more gives the gradient.
constexpr int kMaxPictureSide = 8192;
constexpr qint64 kMaxPicturePixels = 4096LL * 4096LL;

// Reads a BMP picture. A missing, unreadable, truncated, broken or oversized file gives a null
// image, quickly: the header is checked against the file's length and the size cap before
// anything is decoded.
QImage LoadPicture(const QString& strFileName);

// The background of a stage at the field's size: its picture stretched over the whole field,
// or its gradient.
QImage ComposeBackground(int nStage, int nWidth, int nHeight);

}  // namespace render
