/*
 * Callers and the player thread meet in a single slot under m_mutex: Request fills it and wakes
 * the thread, Run empties it. Sound then writes the cue chunk by chunk with the mutex released,
 * asking Interrupted before each chunk, and returns to Run when something newer waits. The device
 * and m_bOpen belong to the player thread, so they need no lock.
 */
#include "app/cue_player.h"

#include <array>
#include <cstddef>
#include <span>
#include <utility>

namespace app {
namespace {

// A hundredth of a second: how long a request waits at most while a cue is written.
constexpr std::size_t kChunkSamples = kStreamRate / 100 * kStreamChannels;

}  // namespace

CuePlayer::CuePlayer(std::unique_ptr<IPcmDevice> pDevice, std::function<Cues()> loadCues,
                     std::chrono::milliseconds idleClose)
    : m_pDevice(std::move(pDevice)), m_loadCues(std::move(loadCues)), m_idleClose(idleClose) {}

CuePlayer::~CuePlayer() {
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
        // Moved out under the lock but joined after it: Run needs m_mutex to see m_bQuit, so
        // joining with the mutex held would deadlock.
        thread = std::move(m_thread);
    }
    m_wake.notify_one();
    if (thread.joinable()) {
        thread.join();
    }
    if (&platform::SoundOutput() == this) {
        platform::InstallSoundOutput(nullptr);
    }
}

void CuePlayer::Play(int nResource) {
    if (CueIndex(nResource)) {
        Request(nResource);
    }
}

void CuePlayer::StopAll() {
    Request(std::nullopt);
}

void CuePlayer::Request(std::optional<int> cue) {
    {
        std::lock_guard lock(m_mutex);
        // Before the first cue there is nothing to stop.
        if (m_bQuit || (!cue && !m_thread.joinable())) {
            return;
        }
        m_bRequested = true;
        m_requestedCue = cue;
        if (!m_thread.joinable()) {
            m_thread = std::thread(&CuePlayer::Run, this);
        }
    }
    m_wake.notify_one();
}

void CuePlayer::Run() {
    // Loaded without the mutex, so requests made meanwhile replace one another and only the last
    // is taken.
    const Cues cues = m_loadCues();
    const auto woken = [this] { return m_bQuit || m_bRequested; };
    std::unique_lock lock(m_mutex);
    while (true) {
        if (!m_bOpen) {
            m_wake.wait(lock, woken);
        } else if (!m_wake.wait_for(lock, m_idleClose, woken)) {
            // Reached only when the idle time ran out with neither a request nor a quit pending.
            m_pDevice->Close();
            m_bOpen = false;
            continue;
        }
        if (m_bQuit) {
            break;
        }
        const std::optional<int> cue = m_requestedCue;
        // Cleared before the cue starts; left set, it would make Interrupted stop the cue before
        // its first chunk.
        m_bRequested = false;
        lock.unlock();
        if (cue) {
            // Play lets only numbers that CueIndex knows into the slot, so the index exists.
            Sound(cues[*CueIndex(*cue)]);
        } else if (m_bOpen) {
            m_pDevice->Flush();
        }
        lock.lock();
    }
    lock.unlock();
    if (m_bOpen) {
        m_pDevice->Close();
    }
}

void CuePlayer::Sound(const WaveCue& cue) {
    if (m_bOpen) {
        m_pDevice->Flush();
    } else {
        m_bOpen = m_pDevice->Open();
        if (!m_bOpen) {
            return;
        }
    }
    std::array<std::int16_t, kChunkSamples> chunk{};
    for (std::size_t at = 0; at < cue.Samples() && !Interrupted(); at += kChunkSamples) {
        const std::size_t nSamples = cue.Read(at, chunk);
        if (!m_pDevice->Write(std::span<const std::int16_t>(chunk).first(nSamples))) {
            m_pDevice->Close();
            m_bOpen = false;
            return;
        }
    }
}

bool CuePlayer::Interrupted() {
    std::lock_guard lock(m_mutex);
    return m_bQuit || m_bRequested;
}

}  // namespace app
