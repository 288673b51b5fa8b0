#pragma once

#include <thread>

#include "game/game_field.h"

namespace test {

// Runs the program's game loop on a thread of its own.
std::thread StartLoopThread(game::CGameField& game);

}  // namespace test
