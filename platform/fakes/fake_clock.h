#pragma once

#include <cstdint>
#include <mutex>

#include "platform/clock.h"

namespace platform {

// A clock whose time moves only when a test moves it on. It installs itself as the process's
// clock for its lifetime. Thread-safe: the sound output reads it from a thread of its own.
class FakeClock final : public IClock {
  public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint32_t TickCount() override;
    void Advance(int nMilliseconds);

  private:
    mutable std::mutex m_mutex;
    std::uint32_t m_nTicks = 1000;
};

}  // namespace platform
