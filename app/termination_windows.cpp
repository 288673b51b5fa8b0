#include <windows.h>

#include <QWidget>
#include <mutex>

#include "app/termination.h"

namespace app {
namespace {

// The window to close, while the handler is installed (it outlives the handler). The console
// calls the handler on a thread of its own, so the window is reached under the lock and only
// through its event queue.
std::mutex g_windowMutex;
QWidget* g_pWindow = nullptr;

BOOL WINAPI ConsoleCtrlHandler(DWORD dwCtrlType) {
    if (dwCtrlType == CTRL_SHUTDOWN_EVENT) {
        const std::lock_guard lock(g_windowMutex);
        if (g_pWindow) {
            // Queued rather than waited for: the quit question it asks waits for the player.
            QMetaObject::invokeMethod(g_pWindow, &QWidget::close, Qt::QueuedConnection);
        }
    }
    // Handled, whatever it was: the interrupt and break keys do not end the program.
    return TRUE;
}

}  // namespace

TerminationHandler::TerminationHandler(bool bDebugMode, QWidget& mainWindow) {
    if (!bDebugMode) {
        return;
    }
    {
        const std::lock_guard lock(g_windowMutex);
        g_pWindow = &mainWindow;
    }
    m_bInstalled = SetConsoleCtrlHandler(ConsoleCtrlHandler, TRUE) != 0;
}

TerminationHandler::~TerminationHandler() {
    if (m_bInstalled) {
        (void)SetConsoleCtrlHandler(ConsoleCtrlHandler, FALSE);
    }
    const std::lock_guard lock(g_windowMutex);
    g_pWindow = nullptr;
}

}  // namespace app
