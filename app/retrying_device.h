#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/pcm_device.h"

namespace app {

// Opens its device again after a failed open only once kRetryDelayMs have passed on the
// process's clock: where no sound server runs, a cue every few tenths of a second would
// otherwise try to reach one every time. A server started later is found at the first open
// after the delay.
class RetryingDevice final : public IPcmDevice {
  public:
    static constexpr std::uint32_t kRetryDelayMs = 3000;

    explicit RetryingDevice(std::unique_ptr<IPcmDevice> pDevice);

    bool Open() override;
    bool Write(std::span<const std::int16_t> samples) override;
    void Flush() override;
    void Close() override;

  private:
    std::unique_ptr<IPcmDevice> m_pDevice;
    // When the last open failed, unless one has succeeded since.
    std::optional<std::uint32_t> m_failedAt;
};

}  // namespace app
