// Where the program does not run on X11, nothing of an X server is asked and nothing answers.
#include <QWidget>

#include "app/x11_desktop.h"

namespace app::x11 {

QString WindowManagerName() {
    return {};
}

std::optional<QPoint> PointerPosition() {
    return std::nullopt;
}

bool StartWindowManagerMove(const QWidget& /*window*/, QPoint /*from*/) {
    return false;
}

void CancelWindowManagerMoveIfReleased(const QWidget& /*window*/) {}

void KeepOffTaskbar(QWidget& /*window*/) {}

std::optional<QPoint> ScreenOrigin(const QWidget& /*window*/) {
    return std::nullopt;
}

void WriteLegacyTitle(const QWidget& /*window*/) {}

void SendRequests() {}

std::optional<bool> RootHasProperty(const char* /*pszName*/) {
    return std::nullopt;
}

void FollowServerFocus() {}

void ShapeWindow(const QWidget& /*window*/, const QRegion& /*shape*/) {}

}  // namespace app::x11
