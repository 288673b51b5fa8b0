#pragma once

#include <memory>

#include "platform/sound_output.h"

namespace app {

// The program's sound output on this platform: PulseAudio's client library on Linux, the
// system's own player on Windows. It is not installed.
std::unique_ptr<platform::ISoundOutput> MakeSoundOutput();

}  // namespace app
