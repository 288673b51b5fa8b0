/*
 * Makes the Qt output without a parent, so the returned pointer alone owns it.
 */
#include "app/sound_backend.h"

#include <memory>

#include "app/qt_sound_output.h"

namespace app {

std::unique_ptr<platform::ISoundOutput> MakeSoundOutput() {
    return std::make_unique<QtSoundOutput>();
}

}  // namespace app
