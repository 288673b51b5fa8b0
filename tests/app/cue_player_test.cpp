#include "app/cue_player.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/cue_files.h"
#include "game/sound_player.h"
#include "platform/sanitizers.h"
#include "platform/sound_output.h"
#include "tests/support/fake_pcm_device.h"
#include "tests/support/wave_bytes.h"

namespace {

using game::IDR_WAVE_CORRECT;
using game::IDR_WAVE_HIT;
using game::IDR_WAVE_PADDLE;
using game::IDR_WAVE_WRONG;
using test::FakePcmDevice;

// In the order of app::kCueFiles: a tenth of a second of the hit, and so on. The buzz does not
// end on a whole hundredth, so that its last write is a short one.
const std::vector<FakePcmDevice::Cue> kCues{
    {"hit", 8820}, {"paddle", 13230}, {"correct", 44100}, {"wrong", 7001 * 2}};

std::string Name(int nResource) {
    return kCues.at(*app::CueIndex(nResource)).strName;
}

bool EndsWith(const std::string& strText, const std::string& strEnd) {
    return strText.ends_with(strEnd);
}

class CuePlayerTest : public testing::Test {
  protected:
    void TearDown() override {
        m_device.FreeWrites();
        m_pPlayer.reset();
    }

    [[nodiscard]] std::unique_ptr<app::CuePlayer> MakePlayer(std::chrono::milliseconds idleClose) {
        return std::make_unique<app::CuePlayer>(
            m_device.Device(),
            [this] {
                ++m_nLoads;
                app::Cues cues;
                for (std::size_t i = 0; i < cues.size(); ++i) {
                    const std::vector<int> samples(kCues[i].nSamples, static_cast<int>(i + 1));
                    cues[i] = app::WaveCue(
                        test::Bytes(test::Riff(test::Format(2, 44100, 16) +
                                               test::Chunk("data", test::Samples16(samples)))));
                }
                return cues;
            },
            idleClose);
    }

    // Plays nResource and waits until the player thread is held inside its third write.
    void PlayHeld(int nResource) {
        m_device.AllowWrites(2);
        m_pPlayer->Play(nResource);
        ASSERT_TRUE(m_device.WaitForWaitingWriter());
    }

    // Lets the writes go on and waits until the transcript ends with strEnd.
    void FinishWith(const std::string& strEnd) {
        m_device.FreeWrites();
        EXPECT_TRUE(m_device.WaitFor([&](const std::string& t) { return EndsWith(t, strEnd); }))
            << m_device.Transcript();
    }

    FakePcmDevice m_device{kCues};
    std::atomic<int> m_nLoads{0};
    std::unique_ptr<app::CuePlayer> m_pPlayer = MakePlayer(app::CuePlayer::kIdleClose);
};

TEST_F(CuePlayerTest, PutsOffLoadingAndOpeningTillTheFirstCue) {
    m_pPlayer->StopAll();
    // No thread runs yet to look at: what the first cue does comes first in the transcript.
    EXPECT_EQ(m_nLoads, 0);
    m_pPlayer->Play(IDR_WAVE_HIT);
    FinishWith("hit:all");
    EXPECT_EQ(m_device.Transcript(), "open hit:all");
    EXPECT_EQ(m_nLoads, 1);
}

struct CutCase {
    int nFirst;
    int nSecond;
};

TEST_F(CuePlayerTest, EachCueCutsOffTheOneBefore) {
    // The same cue twice starts it again from its beginning.
    for (const CutCase& cut :
         {CutCase{IDR_WAVE_CORRECT, IDR_WAVE_WRONG}, CutCase{IDR_WAVE_HIT, IDR_WAVE_PADDLE},
          CutCase{IDR_WAVE_WRONG, IDR_WAVE_HIT}, CutCase{IDR_WAVE_PADDLE, IDR_WAVE_PADDLE}}) {
        SCOPED_TRACE(Name(cut.nFirst) + " then " + Name(cut.nSecond));
        const std::string strBefore = m_device.Transcript();
        PlayHeld(cut.nFirst);
        m_pPlayer->Play(cut.nSecond);
        FinishWith(Name(cut.nSecond) + ":all");
        const std::string strOpen = strBefore.empty() ? "open " : strBefore + " flush ";
        EXPECT_EQ(m_device.Transcript(),
                  strOpen + Name(cut.nFirst) + ":part flush " + Name(cut.nSecond) + ":all");
    }
}

TEST_F(CuePlayerTest, StopAllCutsOffTheCue) {
    PlayHeld(IDR_WAVE_CORRECT);
    m_pPlayer->StopAll();
    FinishWith("flush");
    m_pPlayer.reset();
    EXPECT_EQ(m_device.Transcript(), "open correct:part flush close");
}

TEST_F(CuePlayerTest, UnknownResourceLeavesTheCuePlaying) {
    PlayHeld(IDR_WAVE_PADDLE);
    for (int nResource : {0, -1, 128, 131, 132, 134, 136}) {
        m_pPlayer->Play(nResource);
    }
    FinishWith("paddle:all");
    EXPECT_EQ(m_device.Transcript(), "open paddle:all");
}

// Whichever cue is asked for last is heard, even while the player is busy and takes neither of
// the two at once.
TEST_F(CuePlayerTest, TheLaterRequestWins) {
    for (const auto& [nFirst, nSecond] :
         {std::pair{IDR_WAVE_PADDLE, IDR_WAVE_CORRECT}, std::pair{IDR_WAVE_WRONG, IDR_WAVE_HIT}}) {
        SCOPED_TRACE(Name(nSecond));
        PlayHeld(IDR_WAVE_CORRECT);
        m_pPlayer->Play(nFirst);
        m_pPlayer->Play(nSecond);
        FinishWith("correct:part flush " + Name(nSecond) + ":all");
    }
}

TEST_F(CuePlayerTest, ManyCallsFromManyThreadsEndWithTheLastOne) {
    platform::InstallSoundOutput(m_pPlayer.get());
    constexpr std::array kStorm{IDR_WAVE_HIT, IDR_WAVE_PADDLE, IDR_WAVE_CORRECT};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 3; ++t) {
        threads.emplace_back([t, &kStorm] {
            for (std::size_t i = 0; i < 200; ++i) {
                platform::SoundOutput().Play(kStorm[(i + t) % kStorm.size()]);
                if (i % 50 == 0) {
                    platform::SoundOutput().StopAll();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    platform::SoundOutput().Play(IDR_WAVE_WRONG);
    FinishWith("wrong:all");
    m_pPlayer.reset();
    // Silence is back in its place, so a late play goes nowhere.
    platform::SoundOutput().Play(IDR_WAVE_HIT);
    EXPECT_TRUE(EndsWith(m_device.Transcript(), "wrong:all close")) << m_device.Transcript();
}

TEST_F(CuePlayerTest, WithoutADeviceCuesAreSilentTillItOpens) {
    m_device.SetOpens({false, false});
    m_pPlayer->Play(IDR_WAVE_HIT);
    ASSERT_TRUE(m_device.WaitFor([](const std::string& t) { return t == "no-device"; }));
    m_pPlayer->Play(IDR_WAVE_PADDLE);
    ASSERT_TRUE(m_device.WaitFor([](const std::string& t) { return t == "no-device no-device"; }));
    m_pPlayer->Play(IDR_WAVE_CORRECT);
    FinishWith("correct:all");
    EXPECT_EQ(m_device.Transcript(), "no-device no-device open correct:all");
}

TEST_F(CuePlayerTest, ABrokenStreamIsClosedAndOpenedAgainAtTheNextCue) {
    m_pPlayer->Play(IDR_WAVE_HIT);
    FinishWith("hit:all");
    m_device.BreakStream();
    m_pPlayer->Play(IDR_WAVE_WRONG);
    FinishWith("close");
    m_pPlayer->Play(IDR_WAVE_PADDLE);
    FinishWith("paddle:all");
    EXPECT_EQ(m_device.Transcript(), "open hit:all flush broken close open paddle:all");
}

TEST_F(CuePlayerTest, AnIdleDeviceIsClosedAndOpenedAgainAtTheNextCue) {
    m_pPlayer = MakePlayer(std::chrono::milliseconds(0));
    m_pPlayer->Play(IDR_WAVE_HIT);
    FinishWith("hit:all close");
    m_pPlayer->Play(IDR_WAVE_WRONG);
    FinishWith("wrong:all close");
    EXPECT_EQ(m_device.Transcript(), "open hit:all close open wrong:all close");
}

TEST_F(CuePlayerTest, DestroyedWhilePlayingLetsGoOfTheDevice) {
    m_pPlayer->Play(IDR_WAVE_CORRECT);
    ASSERT_TRUE(
        m_device.WaitFor([](const std::string& t) { return t.starts_with("open correct"); }));
    m_pPlayer.reset();
    EXPECT_TRUE(EndsWith(m_device.Transcript(), " close")) << m_device.Transcript();
}

TEST_F(CuePlayerTest, DestroyedWithRequestsStillWaiting) {
    std::thread([this] {
        for (int nResource : {IDR_WAVE_HIT, IDR_WAVE_PADDLE, IDR_WAVE_CORRECT}) {
            m_pPlayer->Play(nResource);
        }
        m_pPlayer->StopAll();
    }).join();
    m_pPlayer.reset();
    const std::string strText = m_device.Transcript();
    // The thread may have ended before it took up the first request, or opened the device
    // and let go of it again.
    EXPECT_TRUE(strText.empty() || EndsWith(strText, " close")) << strText;
}

}  // namespace
