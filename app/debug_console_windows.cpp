#include <windows.h>

#include <cstdio>

#include "app/debug_console.h"

namespace app {

DebugConsole::DebugConsole(bool bDebugMode) : m_bDebugMode(bDebugMode) {
    if (bDebugMode) {
        // A windowed program has no console of its own to print to.
        (void)AllocConsole();
        (void)std::freopen("CONOUT$", "w", stdout);
        (void)std::freopen("CONIN$", "r", stdin);
        // The C runtime of Windows buffers a line-buffered stream as a fully buffered one.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    } else {
        (void)std::freopen("NUL", "w", stdout);
        (void)std::freopen("NUL", "r", stdin);
    }
}

DebugConsole::~DebugConsole() {
    if (m_bDebugMode) {
        std::fflush(stdout);
        (void)FreeConsole();
        Sleep(1000);
    }
}

}  // namespace app
