/*
 * Routes sound through an atomic pointer, falling back to an output that does nothing, so callers
 * need no null check. The installed output isn't owned and must outlive its use.
 */
#include "platform/sound_output.h"

#include <atomic>

namespace platform {
namespace {

class SilentOutput final : public ISoundOutput {
  public:
    void Play(int /*nResource*/) override {}
    void StopAll() override {}
};

SilentOutput g_silence;
std::atomic<ISoundOutput*> g_pInstalledOutput{nullptr};

}  // namespace

ISoundOutput& SoundOutput() {
    ISoundOutput* pOutput = g_pInstalledOutput.load();
    return pOutput != nullptr ? *pOutput : g_silence;
}

void InstallSoundOutput(ISoundOutput* pOutput) {
    g_pInstalledOutput.store(pOutput);
}

}  // namespace platform
