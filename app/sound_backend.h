#pragma once

#include <memory>

#include "platform/sound_output.h"

namespace app {

// The program's sound output on this platform: PulseAudio's client library on Linux, Qt
// Multimedia elsewhere. Make and destroy it on the window thread, which must run a Qt event
// loop for Qt Multimedia; it is not installed.
std::unique_ptr<platform::ISoundOutput> MakeSoundOutput();

}  // namespace app
