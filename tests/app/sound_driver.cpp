// Plays a fixed run of cues through the program's sound output, for a recording to check:
// the hit, the paddle cutting it off, the chime, and the buzz cutting off the chime. The cues
// are asked for from a thread of their own, as the game's loop thread does.
//   sound_driver
#include <QCoreApplication>
#include <QMetaObject>
#include <array>
#include <chrono>
#include <memory>
#include <thread>

#include "app/resources.h"
#include "app/sound_backend.h"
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

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    QCoreApplication application(argc, argv);
    app::InitResources();
    const std::unique_ptr<platform::ISoundOutput> pOutput = app::MakeSoundOutput();
    platform::InstallSoundOutput(pOutput.get());

    std::thread loop([&application] {
        struct Step {
            std::chrono::milliseconds pause;
            int nResource;
        };
        constexpr std::array<Step, 4> kSteps{{
            {200ms, game::IDR_WAVE_HIT},
            {600ms, game::IDR_WAVE_PADDLE},
            {600ms, game::IDR_WAVE_CORRECT},
            {600ms, game::IDR_WAVE_WRONG},
        }};
        for (const Step& step : kSteps) {
            std::this_thread::sleep_for(step.pause);
            platform::SoundOutput().Play(step.nResource);
        }
        // The buzz sounds to its end before the program ends.
        std::this_thread::sleep_for(1200ms);
        // By name, so that no functor made on this thread is read on the other.
        QMetaObject::invokeMethod(&application, "quit", Qt::QueuedConnection);
    });
    const int nExit = QCoreApplication::exec();
    loop.join();
    platform::InstallSoundOutput(nullptr);
    return nExit;
}
