/*
 * Makes the game for one fuzz input and takes it down again, putting the sound player and the
 * pause flag back last.
 */
#include "tests/fuzz/fuzz_game.h"

#include <cstdint>

#include "game/globals.h"
#include "game/sound_player.h"
#include "platform/random.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

FuzzGame::FuzzGame(InputReader& input) : m_pWindow(std::make_shared<platform::FakeWindow>()) {
    // Seeded first, so that random numbers drawn while the game is built follow from the input
    // too.
    platform::SeedRandom(input.Take<std::uint32_t>());
    m_pGame = std::make_unique<game::CGameField>(m_pWindow);
}

FuzzGame::~FuzzGame() {
    m_pGame->StopAndFreeBlocks();
    m_pGame->ReleaseSurface();
    m_pGame->ReleaseResources();
    m_pGame.reset();
    game::ReleaseSoundPlayer();
    game::g_bUserPause = 0;
}

}  // namespace fuzz
