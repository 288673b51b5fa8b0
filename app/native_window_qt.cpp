/*
 * Serves the main window's native calls with plain Qt, leaving the About pair without effect.
 */
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "app/native_window.h"
#include "app/program_icon.h"

namespace app::native {

void SetProgramIcon(QWidget& window, int nLargest) {
    window.setWindowIcon(ProgramIcon(nLargest));
}

void AddAboutItem(QWidget& /*window*/) {}

bool IsAboutCommand(const QByteArray& /*eventType*/, const void* /*pMessage*/) {
    return false;
}

bool StartSystemMove(QWidget& window) {
    QWindow* pWindow = window.windowHandle();
    // The handle is null until the widget has a native window, so it is tested before the call.
    return QGuiApplication::platformName() != QLatin1String("xcb") && pWindow != nullptr &&
           pWindow->startSystemMove();
}

}  // namespace app::native
