/*
 * Builds a game on fakes for each test and gives tests short ways to arrange it and read what it
 * put out. The constructor resets the process globals, but the game exists only after MakeGame,
 * which the helpers that reach into it need first. The window and the sound output share one event
 * log, so ForgetOutput clears all three together.
 */
#include "tests/support/game_fixture.h"

#include <algorithm>
#include <string>

namespace test {

GameFixture::GameFixture() {
    game::g_bUserPause = 0;
    game::g_bQuitPause = 0;
    game::g_nFrameDelay = 30;
    platform::KeyState().ReleaseAll();
    m_sound.SetEventLog(&m_events);
}

GameFixture::~GameFixture() {
    // A test may never have made a game, yet the sound player is released either way, while the
    // fake output still exists.
    if (m_pGame) {
        m_pGame->StopAndFreeBlocks();
        m_pGame->ReleaseResources();
    }
    game::ReleaseSoundPlayer();
}

game::CGameField& GameFixture::MakeGame(platform::Size size) {
    m_pWindow = std::make_shared<platform::FakeWindow>(size);
    m_pWindow->SetEventLog(&m_events);
    m_pGame = std::make_unique<game::CGameField>(m_pWindow);
    return *m_pGame;
}

void GameFixture::SetupStage(int nStage) {
    m_pGame->m_nStage = nStage;
    m_pGame->SetupStage();
    ForgetOutput();
}

void GameFixture::KeepOnly(const std::vector<int>& blocks) {
    for (int i = 0; i < m_pGame->m_nBlockCount; ++i) {
        // Listed blocks are set alive even if they were dead; an empty list leaves none.
        Block(i).bAlive = std::find(blocks.begin(), blocks.end(), i) != blocks.end() ? 1 : 0;
    }
}

void GameFixture::PlaceBall(int x, int y, bool bRight, bool bDown) {
    m_pGame->m_nBallX = x;
    m_pGame->m_nBallY = y;
    m_pGame->m_bBallRight = bRight ? 1 : 0;
    m_pGame->m_bBallDown = bDown ? 1 : 0;
}

void GameFixture::Type(int nValue) {
    for (const char c : std::to_string(nValue)) {
        // A digit's character code is also its top-row key code: 12 goes in as '1', then '2'.
        m_pGame->OnKey(static_cast<unsigned>(c));
    }
}

game::BlockInfo& GameFixture::Block(int i) const {
    return m_pGame->m_pBlocks[static_cast<std::size_t>(i)];
}

QImage GameFixture::FieldBackground() const {
    // Scaled without smoothing, a column repeats exactly.
    return m_pGame->m_hBgBitmap.scaled(m_pGame->m_nWidth, m_pGame->m_nHeight);
}

std::vector<platform::PostedMessage> GameFixture::StatusMessages() const {
    std::vector<platform::PostedMessage> status;
    for (const auto& message : m_pWindow->Messages()) {
        if (message.nMsg == game::WM_GAME_STATUS) {
            status.push_back(message);
        }
    }
    return status;
}

void GameFixture::ForgetOutput() {
    m_pWindow->TakeMessages();
    m_sound.Clear();
    m_events.Clear();
}

platform::PostedMessage Status(int nCode, int nValue) {
    return {game::WM_GAME_STATUS, static_cast<std::uintptr_t>(nCode), nValue};
}

}  // namespace test
