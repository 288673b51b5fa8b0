#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace app {

// Where the keypad stands, in screen pixels, beside the main window's client area (client) whose
// frame reaches nFrameRight pixels beyond it on the right. It hangs against the frame's right
// edge, level with the client area's top, wherever it fits within the available area of the
// main window's screen; where it does not, it stands inside the main window's right edge, or the
// screen's where the window reaches past it, above the window. It never leaves the available
// area that it fits in; with none, it hangs as if there were room.
[[nodiscard]] QPoint KeypadPlace(const QRect& client, int nFrameRight, const QSize& keypad,
                                 const QRect& available);

}  // namespace app
