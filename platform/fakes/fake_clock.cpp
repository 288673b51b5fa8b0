/*
 * Time starts at 1000 and moves through Advance alone, under a mutex; destruction brings the
 * system clock back.
 */
#include "platform/fakes/fake_clock.h"

namespace platform {

FakeClock::FakeClock() {
    InstallClock(this);
}

FakeClock::~FakeClock() {
    InstallClock(nullptr);
}

std::uint32_t FakeClock::TickCount() {
    std::lock_guard lock(m_mutex);
    return m_nTicks;
}

void FakeClock::Advance(int nMilliseconds) {
    std::lock_guard lock(m_mutex);
    m_nTicks += static_cast<std::uint32_t>(nMilliseconds);
}

}  // namespace platform
