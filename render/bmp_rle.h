#pragma once

#include <QIODevice>

#include "render/area_shrinker.h"
#include "render/bmp_header.h"

namespace render {

// Reads run-length coded pixels from the file's current position into shrinker, which it
// completes. Pixels the data skips over, or leaves out by ending early, are the palette's first
// colour; pixels past a row's end are dropped.
void DecodeRunLength(QIODevice& file, const BmpLayout& layout, const BmpPalette& palette,
                     AreaShrinker& shrinker);

}  // namespace render
