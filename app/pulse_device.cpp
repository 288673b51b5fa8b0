#include "app/pulse_device.h"

#include <pulse/simple.h>

#include <cstdint>

namespace app {
namespace {

constexpr std::uint32_t kBytesPerMillisecond = kStreamRate / 1000 * kStreamChannels * 2;

}  // namespace

PulseDevice::~PulseDevice() {
    Close();
}

bool PulseDevice::Open() {
    const pa_sample_spec spec{PA_SAMPLE_S16NE, kStreamRate, kStreamChannels};
    // The server's default buffer holds two seconds, so that a cue would sound that late. With
    // a twentieth of a second a cue sounds with the hit it goes with. Playback starts with the
    // first hundredth queued, so that even a cue shorter than the buffer starts at once.
    pa_buffer_attr buffer{};
    buffer.maxlength = UINT32_MAX;
    buffer.tlength = 50 * kBytesPerMillisecond;
    buffer.prebuf = 10 * kBytesPerMillisecond;
    buffer.minreq = UINT32_MAX;
    buffer.fragsize = UINT32_MAX;
    // Without a server this fails at once and says nothing; the library starts none either,
    // unless the user's client configuration asks it to.
    m_pStream = pa_simple_new(nullptr, "Mathwall2", PA_STREAM_PLAYBACK, nullptr, "cues", &spec,
                              nullptr, &buffer, nullptr);
    return m_pStream != nullptr;
}

bool PulseDevice::Write(std::span<const std::int16_t> samples) {
    return pa_simple_write(m_pStream, samples.data(), samples.size_bytes(), nullptr) == 0;
}

void PulseDevice::Flush() {
    pa_simple_flush(m_pStream, nullptr);
}

void PulseDevice::Close() {
    if (m_pStream != nullptr) {
        pa_simple_free(m_pStream);
        m_pStream = nullptr;
    }
}

}  // namespace app
