#include "app/qt_sound_output.h"

#include <QMetaObject>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstddef>
#include <optional>

#include "game/sound_player.h"

namespace app {
namespace {

struct Cue {
    int nResource;
    const char* pszUrl;
};

constexpr std::array<Cue, 4> kCues{{
    {game::IDR_WAVE_HIT, "qrc:/sounds/hit.wav"},
    {game::IDR_WAVE_PADDLE, "qrc:/sounds/paddle.wav"},
    {game::IDR_WAVE_CORRECT, "qrc:/sounds/correct.wav"},
    {game::IDR_WAVE_WRONG, "qrc:/sounds/wrong.wav"},
}};

// Well after the first frame, which the program aims to show within 50 ms of its start.
constexpr std::chrono::milliseconds kLoadDelay{250};

std::optional<std::size_t> CueIndex(int nResource) {
    for (std::size_t i = 0; i < kCues.size(); ++i) {
        if (kCues[i].nResource == nResource) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

// Making the effects costs a few tenths of a millisecond, and Qt reads the files on a loader
// thread of its own; but once a file is read, the window thread connects to the sound server,
// which takes from one to more than ten milliseconds. Put off until the first frame is on the
// screen, that wait cannot hold the frame back. A cue asked for sooner makes them at once.
QtSoundOutput::QtSoundOutput(QObject* pParent) : QObject(pParent) {
    QTimer::singleShot(kLoadDelay, this, &QtSoundOutput::LoadCues);
}

QtSoundOutput::~QtSoundOutput() {
    Q_ASSERT(OnOwnerThread());
    if (&platform::SoundOutput() == this) {
        platform::InstallSoundOutput(nullptr);
    }
}

void QtSoundOutput::Play(int nResource) {
    if (!CueIndex(nResource)) {
        return;
    }
    if (OnOwnerThread()) {
        PlayHere(nResource);
    } else {
        Queue(nResource);
    }
}

void QtSoundOutput::StopAll() {
    if (OnOwnerThread()) {
        StopHere();
    } else {
        Queue(std::nullopt);
    }
}

bool QtSoundOutput::IsPlaying(int nResource) const {
    const std::optional<std::size_t> index = CueIndex(nResource);
    return index && m_effects[*index] != nullptr && m_effects[*index]->isPlaying();
}

void QtSoundOutput::Queue(std::optional<int> cue) {
    std::lock_guard lock(m_queueMutex);
    m_queuedCue = cue;
    if (!m_bCallQueued) {
        m_bCallQueued = true;
        // The call goes by name and carries nothing: what it hands over passes through
        // m_queueMutex, not through Qt's event queue, whose locking ThreadSanitizer cannot
        // see. It is dropped with this object if the object goes first.
        QMetaObject::invokeMethod(this, "TakeQueuedCall", Qt::QueuedConnection);
    }
}

void QtSoundOutput::TakeQueuedCall() {
    std::optional<int> cue;
    {
        std::lock_guard lock(m_queueMutex);
        cue = m_queuedCue;
        m_bCallQueued = false;
    }
    if (cue) {
        PlayHere(*cue);
    } else {
        StopHere();
    }
}

void QtSoundOutput::PlayHere(int nResource) {
    LoadCues();
    StopHere();
    // play() starts over from the beginning, also when the cue was the one playing; a cue
    // still loading starts as soon as it is loaded.
    m_effects[*CueIndex(nResource)]->play();
}

void QtSoundOutput::StopHere() {
    for (QSoundEffect* pEffect : m_effects) {
        if (pEffect != nullptr) {
            pEffect->stop();
        }
    }
}

void QtSoundOutput::LoadCues() {
    if (m_effects.front() != nullptr) {
        return;
    }
    static_assert(std::tuple_size_v<decltype(m_effects)> == kCues.size());
    for (std::size_t i = 0; i < kCues.size(); ++i) {
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): a child, deleted with this object
        m_effects[i] = new QSoundEffect(this);
        m_effects[i]->setSource(QUrl(QString::fromLatin1(kCues[i].pszUrl)));
    }
}

bool QtSoundOutput::OnOwnerThread() const {
    return QThread::currentThread() == thread();
}

}  // namespace app
