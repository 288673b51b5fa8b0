/*
 * Builds the sound output from the inside out, handing each part to its wrapper: PulseAudio
 * device, retry delay, cue player.
 */
#include "app/sound_backend.h"

#include <memory>

#include "app/cue_files.h"
#include "app/cue_player.h"
#include "app/pulse_device.h"
#include "app/retrying_device.h"

namespace app {

std::unique_ptr<platform::ISoundOutput> MakeSoundOutput() {
    return std::make_unique<CuePlayer>(
        std::make_unique<RetryingDevice>(std::make_unique<PulseDevice>()), LoadCueFiles);
}

}  // namespace app
