#pragma once

#include "platform/sound_output.h"

namespace app {

// The program's sound output on Windows: the system's own player plays the cues from the wave
// resources of the executable, one at a time for the whole process, each new cue cutting off
// the one still playing. Where there is no sound device the calls fail and nothing is heard.
class WindowsSoundOutput final : public platform::ISoundOutput {
  public:
    void Play(int nResource) override;
    void StopAll() override;
};

}  // namespace app
