#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "platform/fakes/fake_event_log.h"
#include "platform/sound_output.h"

namespace platform {

// A sound output that records which cue started and which one it cut off. It installs itself
// as the process's sound output for its lifetime. Thread-safe.
class FakeSoundOutput final : public ISoundOutput {
  public:
    FakeSoundOutput();
    ~FakeSoundOutput() override;
    FakeSoundOutput(const FakeSoundOutput&) = delete;
    FakeSoundOutput& operator=(const FakeSoundOutput&) = delete;

    void Play(int nResource) override;
    void StopAll() override;

    // Every cue started, oldest first.
    [[nodiscard]] std::vector<int> Started() const;
    // Every cue that was still playing when another cue or StopAll cut it off.
    [[nodiscard]] std::vector<int> CutOff() const;
    // The cue playing now: the last one started, unless something cut it off.
    [[nodiscard]] std::optional<int> Playing() const;
    void Clear();
    // Cues started and stops go to pLog too, from now on; nullptr stops that.
    void SetEventLog(FakeEventLog* pLog);

  private:
    mutable std::mutex m_mutex;
    std::vector<int> m_started;
    std::vector<int> m_cutOff;
    std::optional<int> m_playing;
    FakeEventLog* m_pLog = nullptr;
};

}  // namespace platform
