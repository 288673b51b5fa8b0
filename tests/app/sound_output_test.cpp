#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/cue_files.h"
#include "app/sound_backend.h"
#include "game/sound_player.h"
#include "platform/sanitizers.h"
#include "platform/sound_output.h"

#ifdef MW_THREAD_SANITIZER
// PulseAudio is built without ThreadSanitizer, which sees the memory it allocates and copies
// but not the futexes that order it; it would report races inside it that are not there. Our
// own code stays checked.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}
#endif

namespace {

using game::IDR_WAVE_CORRECT;
using game::IDR_WAVE_HIT;
using game::IDR_WAVE_PADDLE;
using game::IDR_WAVE_WRONG;

// The tests must not make a sound, nor start a sound server: PulseAudio is pointed at a
// socket that does not exist.
class NoSoundServer final : public testing::Environment {
  public:
    void SetUp() override { setenv("PULSE_SERVER", "unix:/nonexistent/mathwall2", 1); }
};
// GoogleTest owns and deletes it.
[[maybe_unused]] testing::Environment* const g_pNoSoundServer = testing::AddGlobalTestEnvironment(
    new NoSoundServer);  // NOLINT(cppcoreguidelines-owning-memory)

// Where no sound server runs, the game goes on as if it played: every call returns, nothing is
// printed, and the output ends at once.
TEST(SoundOutputTest, WithoutAServerStaysSilentAndSaysNothing) {
    testing::internal::CaptureStderr();
    std::unique_ptr<platform::ISoundOutput> pOutput = app::MakeSoundOutput();
    constexpr std::array kAll{IDR_WAVE_HIT, IDR_WAVE_PADDLE, IDR_WAVE_CORRECT, IDR_WAVE_WRONG};
    std::thread loop([&pOutput, &kAll] {
        for (std::size_t i = 0; i < 100; ++i) {
            pOutput->Play(kAll[i % kAll.size()]);
        }
    });
    for (std::size_t i = 0; i < 100; ++i) {
        pOutput->Play(kAll[(i + 2) % kAll.size()]);
    }
    loop.join();
    pOutput->StopAll();
    pOutput.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

struct CueLength {
    int nResource;
    // Stream frames: the file's frames at 44 100 a second.
    std::size_t nFrames;
};

// A cue plays until the next one cuts it off, so its length is part of the game; every cue
// loads, so none is silent for a fault in its file.
TEST(SoundOutputTest, EveryCueLoadsAtItsOwnLengthInTheStreamFormat) {
    const app::Cues cues = app::LoadCueFiles();
    for (const CueLength& cue :
         {CueLength{IDR_WAVE_HIT, 43829 * 4}, CueLength{IDR_WAVE_PADDLE, 52472 * 4},
          CueLength{IDR_WAVE_CORRECT, 111472}, CueLength{IDR_WAVE_WRONG, 37423}}) {
        EXPECT_EQ(cues[*app::CueIndex(cue.nResource)].Samples(), cue.nFrames * 2) << cue.nResource;
    }
}

}  // namespace
