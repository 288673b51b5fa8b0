/*
 * The thread keeps a reference, so the game must outlive it.
 */
#include "tests/support/loop_thread.h"

#include "game/game_loop.h"

namespace test {

std::thread StartLoopThread(game::CGameField& game) {
    return std::thread([&game] { game::RunGameLoop(game); });
}

}  // namespace test
