/*
 * Drives the game pass by pass on the loop thread and moves the paddle through a table from held
 * keys to moves. Clearing m_bRunning ends the loop at its next check, after the current pass and
 * its sleep.
 */
#include "game/game_loop.h"

#include <array>

#include "game/globals.h"
#include "game/key_codes.h"
#include "platform/clock.h"
#include "platform/key_state.h"
#include "platform/random.h"

namespace game {
namespace {

struct PaddleKey {
    unsigned nKey;
    unsigned nMove;
};

// Each held key moves the paddle by itself: Left and A together give two steps, 20 pixels a pass.
constexpr std::array<PaddleKey, 4> kPaddleKeys{{
    {kVkLeft, kVkLeft},
    {kVkRight, kVkRight},
    {kVkA, kVkLeft},
    {kVkD, kVkRight},
}};

}  // namespace

void RunGameLoop(CGameField& game) {
    const CGameField::LoopScope scope(game);
    platform::SeedRandom(platform::Clock().TickCount());
    while (game.m_bRunning) {
        if (!g_bUserPause && !g_bQuitPause) {
            game.Step();
            const platform::KeyStateTable& keys = platform::KeyState();
            for (const PaddleKey& key : kPaddleKeys) {
                if (keys.IsKeyDown(static_cast<int>(key.nKey))) {
                    game.MovePaddleByKey(static_cast<int>(key.nMove));
                }
            }
            game.m_hWnd->RequestRepaint();
        }
        platform::Clock().Sleep(g_nFrameDelay);
    }
}

}  // namespace game
