#pragma once

#include <QObject>
#include <array>
#include <mutex>
#include <optional>

#include "platform/sound_output.h"

class QSoundEffect;

namespace app {

// The program's sound output through Qt Multimedia, one effect per cue. It belongs to the
// thread that made it, which must run a Qt event loop: a call from any other thread is queued
// to that thread. Of the calls that pile up before that thread takes them up, only the last
// one is made, since each would cut off the one before at once. Without a sound device or
// sound server, or with a cue that does not load, it stays silent.
//
// Destroy it on its own thread once no other thread can call it any more; calls still queued
// then are dropped. If it is still the installed sound output, silence takes its place.
class QtSoundOutput final : public QObject, public platform::ISoundOutput {
    Q_OBJECT

  public:
    explicit QtSoundOutput(QObject* pParent = nullptr);
    ~QtSoundOutput() override;
    QtSoundOutput(const QtSoundOutput&) = delete;
    QtSoundOutput& operator=(const QtSoundOutput&) = delete;

    void Play(int nResource) override;
    void StopAll() override;

    // Whether the effect of cue nResource plays now, by its own account: with no device to
    // play on it counts as playing until it is stopped. Only on the owner thread.
    [[nodiscard]] bool IsPlaying(int nResource) const;

  private:
    // Queues a call for the owner thread: the cue to start, or none to stop all.
    void Queue(std::optional<int> cue);
    Q_INVOKABLE void TakeQueuedCall();
    void PlayHere(int nResource);
    void StopHere();
    // Makes the effects, unless they are made already.
    void LoadCues();
    [[nodiscard]] bool OnOwnerThread() const;

    // In the order of the cue table in the source file; null until loaded.
    std::array<QSoundEffect*, 4> m_effects{};

    std::mutex m_queueMutex;
    // Guarded by m_queueMutex: whether a call waits for the owner thread, and its cue.
    bool m_bCallQueued = false;
    std::optional<int> m_queuedCue;
};

}  // namespace app
