#pragma once

#include <cstdint>
#include <optional>

#include "game/game_field.h"

namespace game {

// The game loop, pass by pass; whoever drives it waits between passes as long as each pass asks.
// A pass steps the game, then polls the four paddle keys in the order Left, Right, A, D and asks
// for a repaint, unless a pause flag is set; the next pass follows g_nFrameDelay later, also
// while paused. The step that clears a stage starts the stage-clear wait, through which the
// passes do nothing at all, pause or no pause; the pass that finds it over starts the next stage
// and goes on with the keys and the repaint.
class GameLoop {
  public:
    explicit GameLoop(CGameField& game) : m_game(game) {}

    // Runs one pass and returns the milliseconds until the next; nothing once the game has
    // stopped running, which ends the loop.
    [[nodiscard]] std::optional<int> Pass();

  private:
    void PollPaddleKeys();

    CGameField& m_game;
    std::uint32_t m_nClearedAt = 0;  // the tick count at the stage-clear wait's start
};

}  // namespace game
