#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/cue_files.h"
#include "app/pcm_device.h"
#include "platform/sound_output.h"

namespace app {

// The program's sound output on a thread of its own, the player thread, which writes one cue
// at a time to the device. A call from any thread leaves its request in one slot under
// m_mutex, each request in place of the one before, so the later request wins whichever
// thread made either; the player thread takes the request when it is idle, or before each
// hundredth of a second of the cue it writes, and cuts that cue off by flushing the device.
// The first cue starts the thread, which loads the cues and then opens the device, so that
// neither holds up the program's start. A device that does not open leaves the cue silent, and
// the next cue tries again. An open device left idle for idleClose is closed: a stream that
// stays open keeps the sound server's output awake.
//
// The destructor stops and joins the thread, which lets go of the device at once, without
// waiting for it to play what it holds. Destroy the player once no other thread can call it;
// if it is still the installed sound output then, silence takes its place.
class CuePlayer final : public platform::ISoundOutput {
  public:
    static constexpr std::chrono::milliseconds kIdleClose{5000};

    CuePlayer(std::unique_ptr<IPcmDevice> pDevice, std::function<Cues()> loadCues,
              std::chrono::milliseconds idleClose = kIdleClose);
    ~CuePlayer() override;
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    void Play(int nResource) override;
    void StopAll() override;

  private:
    // Leaves a request in the slot: a cue to start, or none to stop.
    void Request(std::optional<int> cue);
    void Run();
    void Sound(const WaveCue& cue);
    // Whether a request waits in the slot, or the destructor asks the thread to end.
    [[nodiscard]] bool Interrupted();

    // Used by the player thread alone.
    const std::unique_ptr<IPcmDevice> m_pDevice;
    const std::function<Cues()> m_loadCues;
    const std::chrono::milliseconds m_idleClose;
    bool m_bOpen = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex: the slot, the request to end, and the thread once started.
    bool m_bRequested = false;
    std::optional<int> m_requestedCue;
    bool m_bQuit = false;
    std::thread m_thread;
};

}  // namespace app
