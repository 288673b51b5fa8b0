#pragma once

#include <thread>

#include "game/game_field.h"

namespace test {

// Runs the game loop on a thread of its own, pass by pass, as the program's loop thread
// does: a step, the paddle keys, a repaint request, then the frame pause on the clock.
std::thread StartLoopThread(game::CGameField& game);

}  // namespace test
