#include "tests/support/loop_thread.h"

#include "game/globals.h"
#include "game/key_codes.h"
#include "platform/clock.h"
#include "platform/key_state.h"
#include "platform/random.h"

namespace test {

std::thread StartLoopThread(game::CGameField& game) {
    return std::thread([&game] {
        const game::CGameField::LoopScope scope(game);
        platform::SeedRandom(platform::Clock().TickCount());
        while (game.m_bRunning) {
            if (!game::g_bUserPause) {
                game.Step();
                const platform::KeyStateTable& keys = platform::KeyState();
                for (const unsigned nKey :
                     {game::VK_LEFT, game::VK_RIGHT, game::VK_A, game::VK_D}) {
                    if (keys.IsKeyDown(static_cast<int>(nKey))) {
                        const bool bLeft = nKey == game::VK_LEFT || nKey == game::VK_A;
                        game.MovePaddleByKey(
                            static_cast<int>(bLeft ? game::VK_LEFT : game::VK_RIGHT));
                    }
                }
                game.m_hWnd->RequestRepaint();
            }
            platform::Clock().Sleep(game::g_nFrameDelay);
        }
    });
}

}  // namespace test
