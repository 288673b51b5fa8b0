#pragma once

#include <cstdint>
#include <span>

namespace app {

// The one format the cues are played in, whatever their files hold: 16-bit samples, two
// interleaved channels.
constexpr std::uint32_t kStreamRate = 44100;
constexpr std::uint32_t kStreamChannels = 2;

// A playback stream of the sound system, in the stream format. It belongs to one thread.
class IPcmDevice {
  public:
    virtual ~IPcmDevice() = default;
    // Opens the stream; false where there is no sound server or device to open it on.
    [[nodiscard]] virtual bool Open() = 0;
    // Queues samples on the open stream, waiting while its buffer is full: the buffer holds
    // only a few hundredths of a second. False when the stream broke.
    [[nodiscard]] virtual bool Write(std::span<const std::int16_t> samples) = 0;
    // Drops what is queued on the open stream and not yet played.
    virtual void Flush() = 0;
    // Closes the open stream, dropping what it has not played.
    virtual void Close() = 0;
};

}  // namespace app
