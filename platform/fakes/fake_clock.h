#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace platform {

// A clock whose Sleep returns at once, moving the tick count on and recording how long it
// was asked to wait. A hook may run inside each Sleep, on the sleeping thread, so that a test
// can act while a thread "waits". It installs itself as the process's clock for its lifetime.
class FakeClock final : public IClock {
  public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint32_t TickCount() override;
    void Sleep(int nMilliseconds) override;

    void SetSleepHook(std::function<void(int nMilliseconds)> hook);
    [[nodiscard]] std::vector<int> Sleeps() const;

  private:
    mutable std::mutex m_mutex;
    std::uint32_t m_nTicks = 1000;
    std::vector<int> m_sleeps;
    std::function<void(int)> m_hook;
};

}  // namespace platform
