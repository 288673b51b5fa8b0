#pragma once

#include <cstdint>

namespace platform {

// The tick count. The process has one clock; tests put a fake in its place.
class IClock {
  public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps around like a 32-bit counter.
    [[nodiscard]] virtual std::uint32_t TickCount() = 0;
};

// The clock in use: the system's unless another has been installed.
IClock& Clock();
// Puts pClock in place of the system clock; nullptr brings the system clock back.
void InstallClock(IClock* pClock);

}  // namespace platform
