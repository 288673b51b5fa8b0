/*
 * Checks the state a new field starts in and how it behaves once the things around it are gone:
 * the block table freed, the window destroyed, the sound player released. The tests drive the
 * field directly, one step or key at a time, and read the results from its members, from the
 * messages the fake window records and from the cues the fake sound output records. The sound
 * player is a single global, so its release and the field's destruction have to be ordered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/key_codes.h"
#include "tests/support/game_fixture.h"

namespace {

using game::IDR_WAVE_HIT;
using game::IDR_WAVE_PADDLE;
using testing::ElementsAre;
using testing::IsEmpty;

class GameFieldTest : public test::GameFixture {};

TEST_F(GameFieldTest, NewGame) {
    MakeGame({700, 500});
    EXPECT_EQ(m_pGame->m_nWidth, 700);
    EXPECT_EQ(m_pGame->m_nHeight, 500);
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    EXPECT_EQ(m_pGame->m_nStage, 0);
    EXPECT_EQ(m_pGame->m_nLevel, 1);
    EXPECT_EQ(m_pGame->m_nBallX, 40);
    EXPECT_EQ(m_pGame->m_nBallY, 380);
    EXPECT_EQ(m_pGame->m_bBallRight, 1);
    EXPECT_EQ(m_pGame->m_bBallDown, 0);
    EXPECT_EQ(m_pGame->m_nPaddleX, 300);
    EXPECT_EQ(m_pGame->m_nPaddleY, 400);
    EXPECT_EQ(m_pGame->m_bRunning, 0);
    // Zero stands for no paint yet; mouse moves leave the paddle alone until a paint sets the
    // scale.
    EXPECT_EQ(m_pGame->m_dScaleX, 0.0);
    EXPECT_EQ(m_pGame->m_pSound, game::g_pSoundPlayer);
    EXPECT_EQ(m_pGame->m_hBrushBlock.color(), QColor(255, 255, 0));
    EXPECT_EQ(m_pGame->m_hBrushRed.color(), QColor(255, 0, 0));
    EXPECT_EQ(m_pGame->m_hBrushPaddle.color(), QColor(0, 0, 255));
    EXPECT_EQ(m_pGame->m_hFont.pixelSize(), 60);  // the cell it asks for, fitted when drawn
    // The field keeps its size whatever later happens to the window.
    m_pWindow->SetClientSize({100, 100});
    EXPECT_EQ(m_pGame->m_nWidth, 700);
    EXPECT_THAT(m_pWindow->Messages(), IsEmpty());
}

TEST_F(GameFieldTest, StopAndFreeBlocksTwice) {
    MakeGame();
    SetupStage(0);
    m_pGame->StopAndFreeBlocks();
    EXPECT_EQ(m_pGame->m_bRunning, 0);
    EXPECT_EQ(m_pGame->m_pBlocks, nullptr);
    EXPECT_EQ(m_pGame->m_nBlockCount, 0);
    // The second call meets a null table and a count of 0, and must leave them so.
    m_pGame->StopAndFreeBlocks();
    EXPECT_EQ(m_pGame->m_bRunning, 0);
    // A stage set up after the stop neither restarts the game nor touches a table.
    m_pGame->SetupStage();
    EXPECT_EQ(m_pGame->m_bRunning, 0);
}

TEST_F(GameFieldTest, NothingReachesADestroyedWindow) {
    MakeGame();
    SetupStage(0);
    PlaceBall(55, 95, true, true);  // hits block 0 in the next step
    m_pWindow->Destroy();
    m_pGame->Step();
    // The model plays on without its window. Were no block selected, the keys below would be
    // ignored and the empty lists would prove nothing.
    ASSERT_EQ(m_pGame->m_nSelected, 0);
    Type(Block(0).nAnswer);
    m_pGame->OnKey(game::kVkReturn);
    m_pGame->SetupStage();
    EXPECT_THAT(m_pWindow->Messages(), IsEmpty());
    EXPECT_THAT(Cues(), IsEmpty());
}

TEST_F(GameFieldTest, StopAllSilencesEvenWithoutAWindow) {
    MakeGame();
    game::g_pSoundPlayer->PlayHit();
    m_pWindow->Destroy();
    game::CSoundPlayer::StopAll();
    EXPECT_EQ(m_sound.Playing(), std::nullopt);
    EXPECT_THAT(m_sound.CutOff(), ElementsAre(IDR_WAVE_HIT));
}

TEST_F(GameFieldTest, OneSoundPlayerAtATime) {
    game::CSoundPlayer* pFirst = game::GetSoundPlayer();
    EXPECT_EQ(game::GetSoundPlayer(), pFirst);
    // Cues need a window on the player, and no field is made here to provide one.
    pFirst->SetWindow(std::make_shared<platform::FakeWindow>());
    pFirst->PlayHit();
    game::ReleaseSoundPlayer();
    EXPECT_EQ(game::g_pSoundPlayer, nullptr);
    // A fresh player has no window, so its cues play nothing.
    game::GetSoundPlayer()->PlayPaddle();
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT));
}

TEST_F(GameFieldTest, PaddleBounceCutsOffTheHitCue) {
    MakeGame();
    SetupStage(0);
    PlaceBall(55, 95, true, true);
    m_pGame->Step();  // hit
    // One step brings the ball to (305, 380), above the paddle that starts at x 300, so this step
    // bounces instead of hitting a block.
    PlaceBall(300, 375, true, true);
    m_pGame->Step();  // paddle
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT, IDR_WAVE_PADDLE));
    EXPECT_THAT(m_sound.CutOff(), ElementsAre(IDR_WAVE_HIT));
    EXPECT_EQ(m_sound.Playing(), IDR_WAVE_PADDLE);
}

TEST_F(GameFieldTest, ReleaseResourcesStopsSoundAndReleasesThePlayer) {
    MakeGame();
    game::g_pSoundPlayer->PlayCorrect();
    m_pGame->StopAndFreeBlocks();
    m_pGame->ReleaseResources();
    EXPECT_EQ(game::g_pSoundPlayer, nullptr);
    EXPECT_EQ(m_sound.Playing(), std::nullopt);
    // Destroys the field while the global player is already null, so that its destructor is
    // exercised in that state.
    m_pGame.reset();
}

}  // namespace
