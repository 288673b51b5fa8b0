#pragma once

#include "game/game_field.h"

namespace game {

// The body of the game-loop thread. Seeds the thread's generator, then passes until the game
// stops running: a step, the four paddle keys polled in the order Left, Right, A, D, and a
// repaint request, unless a pause flag is set; then the frame pause, also while paused. It
// holds a LoopScope for the whole loop, so that stopping the game waits for it to leave.
void RunGameLoop(CGameField& game);

}  // namespace game
