/*
 * Registers the event type once, on first use; later calls return it.
 */
#include "app/window_message.h"

namespace app {

QEvent::Type WindowMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace app
