#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace app {

// The samples of a PCM wave file in the stream format (pcm_device.h), resampled linearly;
// a mono file sounds on both channels. None for a file that is broken, a minute or longer,
// or of a format other than 8- or 16-bit PCM in one or two channels at 8 000 to 192 000
// frames a second. A data chunk cut short plays as far as it goes.
std::vector<std::int16_t> DecodeWave(std::span<const char> file);

}  // namespace app
