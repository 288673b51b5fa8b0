/*
 * Supplies the sound output factory for Windows; the caller owns the result.
 */
#include <memory>

#include "app/sound_backend.h"
#include "app/windows_sound_output.h"

namespace app {

std::unique_ptr<platform::ISoundOutput> MakeSoundOutput() {
    return std::make_unique<WindowsSoundOutput>();
}

}  // namespace app
