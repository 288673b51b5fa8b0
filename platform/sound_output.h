#pragma once

namespace platform {

// The program's sound output. It plays one cue at a time for the whole process: starting a
// cue cuts off the one still playing. Both operations return at once and may be called from
// any thread.
class ISoundOutput {
  public:
    virtual ~ISoundOutput() = default;
    // Starts the wave resource nResource of the program's own resources.
    virtual void Play(int nResource) = 0;
    // Stops whatever plays.
    virtual void StopAll() = 0;
};

// The sound output in use: silence unless one has been installed.
ISoundOutput& SoundOutput();
// Puts pOutput in place of silence; nullptr brings silence back.
void InstallSoundOutput(ISoundOutput* pOutput);

}  // namespace platform
