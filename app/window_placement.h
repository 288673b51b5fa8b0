#pragma once

#include <QString>

namespace app {

// Qt's Wayland platforms: "wayland", and its variants such as "wayland-egl".
inline bool IsWaylandPlatform(const QString& platform) {
    return platform.startsWith(QLatin1String("wayland"));
}

// Whether a window system lets the program put its own top-level windows where it asks, given
// the Qt platform and, on X11, the window manager's name. Wayland compositors never do;
// Weston's X window manager places X windows itself and does not tell the X server where.
inline bool CanPlaceOwnWindows(const QString& platform, const QString& windowManager) {
    if (IsWaylandPlatform(platform)) {
        return false;
    }
    return !(platform == QLatin1String("xcb") && windowManager == QLatin1String("Weston WM"));
}

// Whether, on X11, the window manager calls off a move that the program asked for once the button
// turns out to have been let go before the window manager took the pointer. Xfwm4 does not: it
// keeps the pointer and the keyboard until the next click, and is not asked for moves.
inline bool CallsOffMoves(const QString& windowManager) {
    return windowManager != QLatin1String("Xfwm4");
}

}  // namespace app
