// Plays the game headless from its first stage and tells what happened, stage by stage.
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "game/constants.h"
#include "game/game_field.h"
#include "platform/fakes/fake_window.h"
#include "platform/random.h"
#include "tests/support/headless_player.h"

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first; a platform already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication app(argc, argv);
    int nStages = 5;
    if (argc > 1) {
        // Text that is no number reads as 0 and is raised to 1; 250 is cut to 100.
        nStages = std::clamp(std::atoi(argv[1]), 1, 100);
    }

    platform::SeedRandom(static_cast<unsigned>(std::time(nullptr)));
    auto pWindow = std::make_shared<platform::FakeWindow>();
    game::CGameField game(pWindow);
    game.SetupStage();
    // Every fifth question gets a wrong answer first, then the right one.
    test::HeadlessPlayer player(game, {.nWrongEvery = 5});

    int nStage = 0;
    int nLevel = 0;
    int nRight = 0;
    int nWrong = 0;
    int nFramesBefore = 0;
    std::printf("Mathwall2, played headless on a %d x %d field\n", game.m_nWidth, game.m_nHeight);
    for (int n = 1; n <= nStages; ++n) {
        // The limit counts frames since the player was made, not since the last stage.
        if (!player.PlayUntilStage(n, 10'000'000)) {
            std::printf("stage %d not cleared\n", n);
            return 1;
        }
        // Taking the messages empties the window's list, so each is counted once, while the right
        // and wrong totals run on over the stages.
        for (const auto& message : pWindow->TakeMessages()) {
            if (message.nMsg != game::WM_GAME_STATUS) {
                continue;
            }
            switch (message.wParam) {
                case game::STATUS_STAGE:
                    nStage = static_cast<int>(message.lParam);
                    break;
                case game::STATUS_LEVEL:
                    nLevel = static_cast<int>(message.lParam);
                    break;
                case game::STATUS_CORRECT:
                    ++nRight;
                    break;
                default:
                    ++nWrong;
                    break;
            }
        }
        // The player's count never restarts: 5000 frames now and 3200 before make 1800 for this
        // stage, shown as 54 s at 0.03 s each.
        const int nFrames = player.Frames() - nFramesBefore;
        nFramesBefore = player.Frames();
        std::printf(
            "Stage %d cleared in %d frames (%.0f s of play); now Stage:%d, Level:%d, "
            "right %d, wrong %d\n",
            n, nFrames, nFrames * 0.03, nStage, nLevel, nRight, nWrong);
    }
    game.StopAndFreeBlocks();
    game.ReleaseResources();
    return 0;
}
