/*
 * Hands out the installed clock, or the system's where none is installed. The pointer is atomic,
 * so one thread may swap it while others read it, but an installed clock must outlive its use.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

class SystemClock final : public IClock {
  public:
    std::uint32_t TickCount() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
        // The cast keeps the low 32 bits, which wrap after about 49.7 days.
        return static_cast<std::uint32_t>(ms);
    }
};

SystemClock g_systemClock;
std::atomic<IClock*> g_pInstalledClock{nullptr};

}  // namespace

IClock& Clock() {
    IClock* pClock = g_pInstalledClock.load();
    return pClock != nullptr ? *pClock : g_systemClock;
}

void InstallClock(IClock* pClock) {
    g_pInstalledClock.store(pClock);
}

}  // namespace platform
