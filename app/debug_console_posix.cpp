#include <chrono>
#include <cstdio>
#include <thread>

#include "app/debug_console.h"

namespace app {

DebugConsole::DebugConsole(bool bDebugMode) : m_bDebugMode(bDebugMode) {
    if (bDebugMode) {
        // Each line as it is printed, as a console shows it.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    } else {
        (void)std::freopen("/dev/null", "w", stdout);
        (void)std::freopen("/dev/null", "r", stdin);
    }
}

DebugConsole::~DebugConsole() {
    if (m_bDebugMode) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

}  // namespace app
