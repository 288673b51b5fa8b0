#pragma once

#include <QImage>

class QPainter;

namespace render {

// Draws `frame` with its top-left corner at the painter's origin, as QPainter::drawImage does, and
// returns true; or returns false, drawing nothing, where that would be no quicker.
//
// A large area of a frame is copied straight into the image the painter paints on, its rows shared
// among a few threads: a whole-window repaint at 4K copies some 33 MB, which one thread copies no
// faster than the memory lets one thread go. This takes a frame of Format_RGB32 onto an image of
// that format, painted at whole-pixel offsets without scaling, with full opacity, within the
// painter's clip and the paint's own area.
bool CopyOnto(QPainter& painter, const QImage& frame);

}  // namespace render
