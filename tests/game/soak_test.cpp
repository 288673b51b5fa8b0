// A long game played headless: the heap stays flat and everything the game reported adds up
// to what the player did.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/random.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"
#include "tests/support/heap_bytes.h"

namespace {

constexpr int kStages = 200;    // 13 s under AddressSanitizer, 23 s under ThreadSanitizer
constexpr int kHeapStage = 20;  // the heap has settled by then: every cache is filled

// What the game told the window and played, counted frame by frame, so that the fakes' records
// stay short and take no more memory at the end than at the start. The right answers are
// also counted between one stage set-up and the next: a cleared stage took exactly one right
// answer per block, a stage set up again after a lost ball took at least half of them.
struct Tally {
    int nSetups = 0;
    int nShownStage = 0;
    int nLevel = 0;
    int nRestarts = 0;
    int nRight = 0;
    int nWrong = 0;
    int nOtherMessages = 0;
    int nCueCorrect = 0;
    int nCueWrong = 0;
    int nCueHit = 0;
    int nCuePaddle = 0;
    int nBlocks = 0;        // blocks of the stage as last set up
    int nRightInSetup = 0;  // right answers since that set-up
    int nBadClears = 0;     // stages cleared with another count of right answers
    int nBadRestarts = 0;   // stages set up again after too few or too many right answers

    void Take(platform::FakeWindow& window, platform::FakeSoundOutput& sound, int nBlockCount) {
        for (const platform::PostedMessage& message : window.TakeMessages()) {
            if (message.nMsg != game::WM_GAME_STATUS) {
                ++nOtherMessages;
                continue;
            }
            const int nValue = static_cast<int>(message.lParam);
            switch (message.wParam) {
                case game::STATUS_STAGE:
                    OnSetup(nValue, nBlockCount);
                    break;
                case game::STATUS_LEVEL:
                    nLevel = nValue;
                    break;
                case game::STATUS_CORRECT:
                    ++nRight;
                    ++nRightInSetup;
                    break;
                case game::STATUS_WRONG:
                    ++nWrong;
                    break;
                default:
                    ++nOtherMessages;
                    break;
            }
        }
        for (const int nCue : sound.Started()) {
            nCueCorrect += nCue == game::IDR_WAVE_CORRECT ? 1 : 0;
            nCueWrong += nCue == game::IDR_WAVE_WRONG ? 1 : 0;
            nCueHit += nCue == game::IDR_WAVE_HIT ? 1 : 0;
            nCuePaddle += nCue == game::IDR_WAVE_PADDLE ? 1 : 0;
        }
        sound.Clear();
    }

    void OnSetup(int nStage, int nBlockCount) {
        if (nSetups > 0 && nStage == nShownStage) {
            ++nRestarts;
            nBadRestarts += nRightInSetup * 2 < nBlocks || nRightInSetup >= nBlocks ? 1 : 0;
        } else if (nSetups > 0) {
            nBadClears += nStage != nShownStage + 1 || nRightInSetup != nBlocks ? 1 : 0;
        }
        ++nSetups;
        nShownStage = nStage;
        nBlocks = nBlockCount;
        nRightInSetup = 0;
    }
};

class SoakTest : public test::GameFixture {
  protected:
    [[nodiscard]] int Stage() const { return m_pGame->m_nStage; }
    [[nodiscard]] int BlockCount() const { return m_pGame->m_nBlockCount; }
};

// The player clears kStages stages, answering every fifth question wrong first and letting
// a ball fall in every third stage; the window, half as large again as the field, is painted
// once a stage, with a question on the line, so that drawing and stretching are soaked too.
TEST_F(SoakTest, PlaysStagesWithFlatHeapAndMatchingCounts) {
    constexpr int kWrongEvery = 5;
    constexpr int kLoseEvery = 3;
    constexpr int kMaxFrames = kStages * 10'000;
    MakeGame();
    // Counted frame by frame below instead of logged, so that the records stay short.
    m_pWindow->SetEventLog(nullptr);
    m_sound.SetEventLog(nullptr);
    m_pWindow->SetClientSize({1026, 662});
    platform::SeedRandom(20240601);
    m_pGame->InitSurface();
    test::HeadlessPlayer player(*m_pGame, {.nWrongEvery = kWrongEvery, .nLoseEvery = kLoseEvery});
    Tally tally;
    tally.Take(*m_pWindow, m_sound, BlockCount());

    QImage window(1026, 662, QImage::Format_RGB32);
    int nPaintedStage = -1;
    int nPaints = 0;
    const auto paint = [&] {
        if (m_pGame->m_nStage == nPaintedStage || m_pGame->m_nSelected < 0) {
            return;
        }
        nPaintedStage = m_pGame->m_nStage;
        QPainter painter(&window);
        m_pGame->PaintTo(painter);
        ++nPaints;
    };

    int nLostEarly = 0;  // balls lost in the first two stages, which bounce back
    std::size_t nHeapAtStage = 0;
    for (int nStage = 1; nStage <= kStages; ++nStage) {
        while (Stage() < nStage && player.Frames() < kMaxFrames) {
            player.Frame(paint);
            tally.Take(*m_pWindow, m_sound, BlockCount());
        }
        ASSERT_EQ(Stage(), nStage) << "after " << player.Frames() << " frames";
        if (nStage == 2) {
            nLostEarly = player.LostBalls();
        }
        if (nStage == kHeapStage) {
            nHeapAtStage = test::HeapBytes();
        }
    }
    const std::size_t nHeapAtEnd = test::HeapBytes();
    std::printf("%d stages in %d frames; heap at stage %d: %zu bytes, at stage %d: %zu bytes\n",
                kStages, player.Frames(), kHeapStage, nHeapAtStage, kStages, nHeapAtEnd);
    EXPECT_LE(nHeapAtEnd, nHeapAtStage + test::kHeapSlack);

    // Stages: the first set-up, one per cleared stage, one per ball lost from the third on.
    EXPECT_EQ(tally.nShownStage, kStages + 1);
    EXPECT_EQ(tally.nLevel, 4);
    EXPECT_EQ(tally.nBadClears, 0);
    EXPECT_EQ(tally.nBadRestarts, 0);
    EXPECT_EQ(player.LostBalls(), (kStages + kLoseEvery - 1) / kLoseEvery);
    EXPECT_EQ(nLostEarly, 1);
    EXPECT_EQ(tally.nRestarts, player.LostBalls() - nLostEarly);
    EXPECT_EQ(tally.nSetups, 1 + kStages + tally.nRestarts);

    // Answers: what the player typed, what the window was told, what was heard.
    EXPECT_EQ(tally.nRight, player.RightAnswers());
    EXPECT_EQ(tally.nCueCorrect, player.RightAnswers());
    EXPECT_EQ(tally.nWrong, player.WrongAnswers());
    EXPECT_EQ(tally.nCueWrong, player.WrongAnswers());
    // Every right answer closed a question, and every fifth question got a wrong one first.
    EXPECT_GE(player.WrongAnswers(), player.RightAnswers() / kWrongEvery);
    EXPECT_GE(tally.nCueHit, player.RightAnswers());
    EXPECT_GT(tally.nCuePaddle, 0);
    EXPECT_EQ(tally.nOtherMessages, 0);
    EXPECT_EQ(nPaints, kStages);
}

}  // namespace
