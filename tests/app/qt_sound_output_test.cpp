#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/qt_sound_output.h"
#include "game/sound_player.h"
#include "platform/sanitizers.h"
#include "platform/sound_output.h"

#ifdef MW_THREAD_SANITIZER
// Qt, GLib and PulseAudio are built without ThreadSanitizer, which sees the memory they
// allocate and copy but not the futexes that order it; it would report races inside them
// that are not there. Our own code stays checked.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}
#endif

namespace {

using game::IDR_WAVE_CORRECT;
using game::IDR_WAVE_HIT;
using game::IDR_WAVE_PADDLE;
using game::IDR_WAVE_WRONG;

constexpr std::array kAllCues{IDR_WAVE_HIT, IDR_WAVE_PADDLE, IDR_WAVE_CORRECT, IDR_WAVE_WRONG};

// The tests must not make a sound, nor start a sound server: PulseAudio is pointed at a
// socket that does not exist before the first effect connects.
class NoSoundServer final : public testing::Environment {
  public:
    void SetUp() override { setenv("PULSE_SERVER", "unix:/nonexistent/mathwall2", 1); }
};
// GoogleTest owns and deletes it.
[[maybe_unused]] testing::Environment* const g_pNoSoundServer = testing::AddGlobalTestEnvironment(
    new NoSoundServer);  // NOLINT(cppcoreguidelines-owning-memory)

// Qt 6.4 loads samples on a thread of its own, which ends once no load is left. An effect
// released, or the program ended, while that thread is still winding down now and then leaks
// the thread's last objects, so the tests let it end first. It has no handle but its name.
void WaitTillQtLoadsNoSamples() {
    const auto loaderRuns = [] {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            if (name.starts_with("QSampleCache")) {
                return true;
            }
        }
        return false;
    };
    while (loaderRuns()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class QtSoundOutputTest : public testing::Test {
  protected:
    void TearDown() override {
        if (m_pOutput) {
            const QList<QSoundEffect*> effects = m_pOutput->findChildren<QSoundEffect*>();
            const auto loading = [](const QSoundEffect* pEffect) {
                return pEffect->status() == QSoundEffect::Loading;
            };
            while (std::any_of(effects.begin(), effects.end(), loading)) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            WaitTillQtLoadsNoSamples();
        }
        m_pOutput.reset();
        // The effects hand their audio sinks to deleteLater().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    [[nodiscard]] std::vector<int> Playing() const {
        std::vector<int> playing;
        for (int nResource : kAllCues) {
            if (m_pOutput->IsPlaying(nResource)) {
                playing.push_back(nResource);
            }
        }
        return playing;
    }

    static void DeliverQueuedCalls() { QCoreApplication::sendPostedEvents(); }

    std::unique_ptr<app::QtSoundOutput> m_pOutput = std::make_unique<app::QtSoundOutput>();
};

TEST_F(QtSoundOutputTest, PutsOffLoadingTillTheEventLoopRuns) {
    const auto effects = [this] { return m_pOutput->findChildren<QSoundEffect*>(); };
    // Loading connects to the sound server, which could hold back the first frame.
    EXPECT_TRUE(effects().isEmpty());
    while (effects().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_EQ(effects().size(), 4);
}

TEST_F(QtSoundOutputTest, EachCueCutsOffTheOneBefore) {
    for (int nResource : {IDR_WAVE_HIT, IDR_WAVE_PADDLE, IDR_WAVE_CORRECT, IDR_WAVE_WRONG,
                          IDR_WAVE_WRONG, IDR_WAVE_HIT}) {
        m_pOutput->Play(nResource);
        EXPECT_EQ(Playing(), std::vector<int>{nResource});
    }
    m_pOutput->StopAll();
    EXPECT_EQ(Playing(), std::vector<int>{});
}

TEST_F(QtSoundOutputTest, UnknownResourceLeavesTheCuePlaying) {
    m_pOutput->Play(IDR_WAVE_PADDLE);
    for (int nResource : {0, -1, 128, 131, 132, 134, 136}) {
        m_pOutput->Play(nResource);
        DeliverQueuedCalls();
        EXPECT_EQ(Playing(), std::vector<int>{IDR_WAVE_PADDLE}) << nResource;
    }
}

TEST_F(QtSoundOutputTest, CallsFromAnotherThreadActWhenTheOwnerThreadTakesThemUp) {
    m_pOutput->Play(IDR_WAVE_HIT);
    std::thread([this] {
        m_pOutput->Play(IDR_WAVE_CORRECT);
        m_pOutput->StopAll();
        m_pOutput->Play(IDR_WAVE_WRONG);
    }).join();
    EXPECT_EQ(Playing(), std::vector<int>{IDR_WAVE_HIT});

    DeliverQueuedCalls();
    EXPECT_EQ(Playing(), std::vector<int>{IDR_WAVE_WRONG});

    std::thread([this] { m_pOutput->StopAll(); }).join();
    EXPECT_EQ(Playing(), std::vector<int>{IDR_WAVE_WRONG});
    DeliverQueuedCalls();
    EXPECT_EQ(Playing(), std::vector<int>{});
}

TEST_F(QtSoundOutputTest, InstalledOutputTakesPlaysWhileTheOwnerThreadRunsItsLoop) {
    platform::InstallSoundOutput(m_pOutput.get());
    std::atomic<bool> bDone{false};
    // The loop thread plays as the game does, while this thread keeps handling events.
    std::thread loop([&bDone] {
        for (std::size_t i = 0; i < 200; ++i) {
            platform::SoundOutput().Play(kAllCues[i % kAllCues.size()]);
        }
        platform::SoundOutput().Play(IDR_WAVE_CORRECT);
        bDone = true;
    });
    while (!bDone) {
        QCoreApplication::processEvents();
    }
    loop.join();
    DeliverQueuedCalls();
    EXPECT_EQ(Playing(), std::vector<int>{IDR_WAVE_CORRECT});
}

TEST_F(QtSoundOutputTest, DestroyedWithCallsStillQueued) {
    platform::InstallSoundOutput(m_pOutput.get());
    std::thread([] {
        for (int nResource : kAllCues) {
            platform::SoundOutput().Play(nResource);
        }
        platform::SoundOutput().StopAll();
    }).join();
    m_pOutput.reset();
    DeliverQueuedCalls();
    // Silence is back in its place, so a late play goes nowhere.
    platform::SoundOutput().Play(IDR_WAVE_HIT);
}

// Every cue loads with Qt's own decoder, so none is silent for a fault in its file.
TEST(SoundResourceTest, EveryCueLoads) {
    for (const char* pszUrl : {"qrc:/sounds/hit.wav", "qrc:/sounds/paddle.wav",
                               "qrc:/sounds/correct.wav", "qrc:/sounds/wrong.wav"}) {
        QSoundEffect effect;
        QEventLoop loaded;
        QObject::connect(&effect, &QSoundEffect::statusChanged, &loaded, [&] {
            if (effect.status() != QSoundEffect::Loading) {
                loaded.quit();
            }
        });
        // Only against a hang: loading takes milliseconds.
        QTimer::singleShot(20000, &loaded, &QEventLoop::quit);
        effect.setSource(QUrl(QString::fromLatin1(pszUrl)));
        if (effect.status() == QSoundEffect::Loading) {
            loaded.exec();
        }
        EXPECT_EQ(effect.status(), QSoundEffect::Ready) << pszUrl;
        WaitTillQtLoadsNoSamples();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
