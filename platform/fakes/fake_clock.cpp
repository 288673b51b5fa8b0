/*
 * Simulates waiting by adding each requested sleep to a tick count under a mutex, then calling the
 * hook.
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

void FakeClock::Sleep(int nMilliseconds) {
    std::function<void(int)> hook;
    {
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(nMilliseconds);
        m_nTicks += static_cast<std::uint32_t>(nMilliseconds);
        // Copied so that the hook runs with the mutex free: it may then call TickCount, Sleeps or
        // SetSleepHook without deadlocking.
        hook = m_hook;
    }
    if (hook) {
        hook(nMilliseconds);
    }
}

void FakeClock::SetSleepHook(std::function<void(int)> hook) {
    std::lock_guard lock(m_mutex);
    m_hook = std::move(hook);
}

std::vector<int> FakeClock::Sleeps() const {
    std::lock_guard lock(m_mutex);
    return m_sleeps;
}

}  // namespace platform
