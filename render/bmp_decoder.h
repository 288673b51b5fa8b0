#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>

#include "render/bmp_header.h"

namespace render {

// Decodes the palette and pixels of a BMP file laid out as CheckBmpHeader found, averaging them
// down to at most bound (not empty) as the rows are read, so that memory does not grow with the
// picture. Pixels naming colours past the palette's end are black. Gives a null image when the
// uncompressed rows cannot be read as far as the layout says; run-length data that ends early
// leaves the rest of the picture to the palette's first colour.
QImage DecodeBmp(QIODevice& file, const BmpLayout& layout, QSize bound);

}  // namespace render
