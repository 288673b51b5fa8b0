#pragma once

#include "app/pcm_device.h"

struct pa_simple;

namespace app {

// A playback stream on the PulseAudio server of the session, or on PipeWire's stand-in for
// it, through PulseAudio's simple client library.
class PulseDevice final : public IPcmDevice {
  public:
    PulseDevice() = default;
    ~PulseDevice() override;
    PulseDevice(const PulseDevice&) = delete;
    PulseDevice& operator=(const PulseDevice&) = delete;

    bool Open() override;
    bool Write(std::span<const std::int16_t> samples) override;
    void Flush() override;
    void Close() override;

  private:
    pa_simple* m_pStream = nullptr;
};

}  // namespace app
