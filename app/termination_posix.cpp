/*
 * Turns SIGTERM and SIGHUP into a close of the main window: the signal handler writes to a pipe,
 * and a notifier on its read end does the rest from the event loop. The pipe is shared by the
 * whole process, since a signal handler is given no object to work on.
 */
#include "app/termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

namespace app {
namespace {

int g_anPipe[2] = {-1, -1};  // NOLINT(*-avoid-c-arrays): pipe(2) takes an int[2]

extern "C" void OnTerminationSignal(int /*nSignal*/) {
    // write may be called inside a signal handler, unlike Qt's functions. Its failure on a full
    // pipe is harmless, as the waiting bytes already wake the notifier.
    const char c = 1;
    (void)!write(g_anPipe[1], &c, 1);
}

void SetHandler(int nSignal, void (*pHandler)(int)) {
    struct sigaction action {};
    action.sa_handler = pHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(nSignal, &action, nullptr);
}

}  // namespace

TerminationHandler::TerminationHandler(bool bDebugMode, QWidget& mainWindow) {
    if (!bDebugMode || pipe(g_anPipe) != 0) {
        return;
    }
    for (const int nFd : g_anPipe) {
        // Keeps the handler from stalling on a full pipe and lets the draining loop below end once
        // the pipe is empty.
        fcntl(nFd, F_SETFL, O_NONBLOCK);
        fcntl(nFd, F_SETFD, FD_CLOEXEC);
    }
    m_pNotifier = new QSocketNotifier(g_anPipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [&mainWindow] {
        char buffer[16];  // NOLINT(*-avoid-c-arrays)
        // Signals that arrived together are drained at once and make one close request.
        while (read(g_anPipe[0], buffer, sizeof buffer) > 0) {
        }
        mainWindow.close();
    });
    SetHandler(SIGINT, SIG_IGN);
    SetHandler(SIGQUIT, SIG_IGN);
    SetHandler(SIGTERM, OnTerminationSignal);
    SetHandler(SIGHUP, OnTerminationSignal);
    m_bInstalled = true;
}

TerminationHandler::~TerminationHandler() {
    if (!m_bInstalled) {
        return;
    }
    // The default actions come back before the pipe closes, so that no later signal writes to a
    // closed descriptor.
    SetHandler(SIGINT, SIG_DFL);
    SetHandler(SIGQUIT, SIG_DFL);
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGHUP, SIG_DFL);
    delete m_pNotifier;
    close(g_anPipe[0]);
    close(g_anPipe[1]);
    g_anPipe[0] = g_anPipe[1] = -1;
}

}  // namespace app
