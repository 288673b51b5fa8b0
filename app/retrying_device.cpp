/*
 * Forwards calls to the wrapped device, but refuses Open for a while after a failure.
 */
#include "app/retrying_device.h"

#include <utility>

#include "platform/clock.h"

namespace app {

RetryingDevice::RetryingDevice(std::unique_ptr<IPcmDevice> pDevice)
    : m_pDevice(std::move(pDevice)) {}

bool RetryingDevice::Open() {
    const std::uint32_t now = platform::Clock().TickCount();
    // Unsigned, so that the difference is right across the tick count's wrap.
    if (m_failedAt && now - *m_failedAt < kRetryDelayMs) {
        return false;
    }
    if (m_pDevice->Open()) {
        m_failedAt.reset();
        return true;
    }
    // Refused calls return earlier, so they don't extend the wait: after a failure at 1000, an
    // open at 3999 is refused and one at 4000 tries again.
    m_failedAt = now;
    return false;
}

bool RetryingDevice::Write(std::span<const std::int16_t> samples) {
    return m_pDevice->Write(samples);
}

void RetryingDevice::Flush() {
    m_pDevice->Flush();
}

void RetryingDevice::Close() {
    m_pDevice->Close();
}

}  // namespace app
