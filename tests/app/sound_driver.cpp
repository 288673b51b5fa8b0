// Plays a fixed run of cues through the program's sound output, for a recording to check:
// the hit, the paddle cutting it off, the chime, and the buzz cutting off the chime, asked for
// on the thread of the event loop, as the game asks for them.
//   sound_driver
#include <QCoreApplication>
#include <QTimer>
#include <array>
#include <chrono>
#include <memory>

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
    std::chrono::milliseconds at{0};
    for (const Step& step : kSteps) {
        at += step.pause;
        QTimer::singleShot(at, Qt::PreciseTimer, &application, [nResource = step.nResource] {
            platform::SoundOutput().Play(nResource);
        });
    }
    // The buzz sounds to its end before the program ends.
    QTimer::singleShot(at + 1200ms, Qt::PreciseTimer, &application, &QCoreApplication::quit);
    const int nExit = QCoreApplication::exec();
    platform::InstallSoundOutput(nullptr);
    return nExit;
}
