#pragma once

#include <QImage>

class QPainter;

namespace render {

// Draws `frame` with its top-left corner at the painter's origin, as QPainter::drawImage does, and
// returns true; or returns false, drawing nothing, where it cannot copy the frame as it stands.
//
// The frame's rows are copied straight into the image the painter paints on, within the painter's
// clip and the paint's own area. QPainter would cut a clipped area into spans and hand them to
// Qt's thread pool, waking its threads for every frame; a large area is shared among threads
// kept for it instead, as a whole-window repaint at 4K copies some 33 MB, faster than one thread
// can. This takes a frame of Format_RGB32 onto an image of that format or its premultiplied kind,
// painted at whole-pixel offsets without scaling, with full opacity.
bool CopyOnto(QPainter& painter, const QImage& frame);

// Draws each row of the one-pixel-wide Format_RGB32 `column` across nWidth pixels from the
// painter's origin, as drawImage into QRect(0, 0, nWidth, column.height()) does, and returns true;
// or returns false, drawing nothing, where CopyOnto could not copy.
bool SpreadOnto(QPainter& painter, const QImage& column, int nWidth);

}  // namespace render
