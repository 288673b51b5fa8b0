#pragma once

#include <QImage>
#include <QSize>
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

// Reads a BMP picture of any size, averaged down to at most bound in each dimension as it is
// read (a dimension within the bound keeps its size), as a Format_RGB32 image. The memory it
// takes grows with the bound, not with the picture. A missing, unreadable, truncated or broken
// file, or an empty bound, gives a null image, quickly: the header is checked against the file's
// length before anything is decoded.
QImage LoadPicture(const QString& strFileName, QSize bound);

// The background of a stage at the field's size: its picture stretched over the whole field,
// or its gradient as one column of nHeight, each row being one colour; held whole, a gradient
// would take as much memory as the frame itself.
QImage ComposeBackground(int nStage, int nWidth, int nHeight);

}  // namespace render
