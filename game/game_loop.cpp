/*
 * Decides, one pass at a time, whether the game steps, waits out a cleared stage or idles in a
 * pause, and answers with the time until the next pass. What steers it lives elsewhere, in the
 * field's running and cleared flags and the two pause flags; the loop itself keeps just the tick
 * count at which the wait began.
 */
#include "game/game_loop.h"

#include <array>

#include "game/globals.h"
#include "game/key_codes.h"
#include "platform/clock.h"
#include "platform/key_state.h"

namespace game {
namespace {

struct PaddleKey {
    unsigned nKey;
    unsigned nMove;
};

constexpr std::array<PaddleKey, 4> kPaddleKeys{{
    {kVkLeft, kVkLeft},
    {kVkRight, kVkRight},
    {kVkA, kVkLeft},
    {kVkD, kVkRight},
}};

}  // namespace

std::optional<int> GameLoop::Pass() {
    if (!m_game.m_bRunning) {
        return std::nullopt;
    }
    if (m_game.m_bStageCleared) {
        // Unsigned, so that a tick count that wrapped around meanwhile still gives the time gone.
        const std::uint32_t nWaited = platform::Clock().TickCount() - m_nClearedAt;
        if (nWaited < static_cast<std::uint32_t>(kStageClearWait)) {
            // With 1200 ms gone this asks for the remaining 1800, so a pass that comes early does
            // not shorten the wait.
            return kStageClearWait - static_cast<int>(nWaited);
        }
        m_game.StartNextStage();
    } else if (!g_bUserPause && !g_bQuitPause) {
        m_game.Step();
        if (m_game.m_bStageCleared) {
            m_nClearedAt = platform::Clock().TickCount();
            return kStageClearWait;
        }
    } else {
        return g_nFrameDelay;
    }
    PollPaddleKeys();
    m_game.m_hWnd->RequestRepaint();
    return g_nFrameDelay;
}

void GameLoop::PollPaddleKeys() {
    const platform::KeyStateTable& keys = platform::KeyState();
    // Keys held together add up: Left with A moves 20 pixels a pass, while Left with Right cancel
    // out, except at the left edge, where Left is clamped at 0 and Right then gives 10.
    for (const PaddleKey& key : kPaddleKeys) {
        if (keys.IsKeyDown(static_cast<int>(key.nKey))) {
            m_game.MovePaddleByKey(static_cast<int>(key.nMove));
        }
    }
}

}  // namespace game
