#include "app/keypad_place.h"

#include <algorithm>

namespace app {

QPoint KeypadPlace(const QRect& client, int nFrameRight, const QSize& keypad,
                   const QRect& available) {
    const int nBeside = client.x() + client.width() + nFrameRight;
    if (available.isEmpty()) {
        return {nBeside, client.y()};
    }
    const int nScreenRight = available.x() + available.width();
    int x = nBeside;
    if (nBeside + keypad.width() > nScreenRight) {
        x = std::min(client.x() + client.width(), nScreenRight) - keypad.width();
    }
    // Past the screen's left or bottom edge, it comes back in as far as it has to.
    x = std::max(x, available.x());
    const int nLowest =
        std::max(available.y(), available.y() + available.height() - keypad.height());
    return {x, std::clamp(client.y(), available.y(), nLowest)};
}

}  // namespace app
