#include "tests/fuzz/game_operations.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "game/constants.h"
#include "game/game_field.h"
#include "game/key_codes.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {
namespace {

using game::CGameField;

// Keys the game acts on, so that answers get typed far more often than at random.
constexpr std::array kGameKeys{
    game::kVk0,        game::kVk0 + 1,   game::kVk0 + 2,  game::kVk0 + 3,     game::kVk0 + 4,
    game::kVk0 + 5,    game::kVk0 + 6,   game::kVk0 + 7,  game::kVk0 + 8,     game::kVk9,
    game::kVkNumpad0,  game::kVkNumpad9, game::kVkReturn, game::kVkSeparator, game::kVkBack,
    game::kVkSubtract, game::kVkPause,   game::kVkLeft,   game::kVkRight,
};

// Scales the window can give (0 before the first paint or for a zero-sized client area), and
// extremes of the double range.
constexpr std::array kScales{0.0, 1.0,    2.0,   1.0 / 684.0,
                             5.6, 1e-300, 1e300, std::numeric_limits<double>::denorm_min()};

// Types the selected block's answer, or a wrong one.
void Answer(CGameField& game, bool bRight) {
    int nAnswer = -1;
    if (game.m_nSelected >= 0 && game.m_nSelected < game.m_nBlockCount) {
        nAnswer = game.m_pBlocks[static_cast<std::size_t>(game.m_nSelected)].nAnswer;
    }
    if (nAnswer < 0) {
        return;
    }
    if (!bRight) {
        nAnswer = (nAnswer + 1) % 1000;
    }
    for (const char c : std::to_string(nAnswer)) {
        game.OnKey(static_cast<unsigned>(c));
    }
    game.OnKey(game::kVkReturn);
}

}  // namespace

void CheckInvariants(const CGameField& game) {
    FUZZ_CHECK(game.m_pBlocks != nullptr);
    FUZZ_CHECK(game.m_nPaddleX >= 0 && game.m_nPaddleX <= game.m_nWidth - game::kPaddleWidth);
    FUZZ_CHECK(game.m_nBallX % game::kBallSpeed == 0 && game.m_nBallY % game::kBallSpeed == 0);
    FUZZ_CHECK(game.m_nBlockCount >= 10 && game.m_nBlockCount <= game::MAX_BLOCKS);
    FUZZ_CHECK(game.m_nLevel >= 1 && game.m_nLevel <= 4);
    const int nSelected = game.m_nSelected;
    FUZZ_CHECK(nSelected == -1 || (nSelected >= 0 && nSelected < game.m_nBlockCount &&
                                   game.m_pBlocks[static_cast<std::size_t>(nSelected)].bAlive));
    for (int i = 0; i < game.m_nBlockCount; ++i) {
        const game::BlockInfo& block = game.m_pBlocks[static_cast<std::size_t>(i)];
        FUZZ_CHECK(block.nEntered >= 0 && block.nEntered <= 3);
        // A cleared block keeps its last entry, but it is neither drawn nor read again.
        FUZZ_CHECK(block.nEntered == 0 || i == nSelected || !block.bAlive);
    }
}

void Operate(CGameField& game, InputReader& input) {
    switch (input.Choose(15)) {
        case 0:
            game.OnKey(input.Take<std::uint32_t>());
            break;
        case 1:
        case 2:
        case 3:
            game.OnKey(kGameKeys[input.Choose(kGameKeys.size())]);
            break;
        case 4:
            game.MovePaddleByKey(static_cast<int>(input.Take<std::uint32_t>()));
            break;
        case 5:
            game.MovePaddleByKey(
                static_cast<int>(input.Choose(2) == 0 ? game::kVkLeft : game::kVkRight));
            break;
        case 6:
            game.MovePaddleToMouse(static_cast<int>(input.Take<std::uint32_t>()),
                                   static_cast<int>(input.Take<std::uint32_t>()));
            break;
        case 7: {
            const double dScale = input.Choose(2) == 0 ? kScales[input.Choose(kScales.size())]
                                                       : input.Take<std::uint16_t>() / 1024.0;
            game.m_dScaleX = dScale;
            game.m_dScaleY = dScale;
            break;
        }
        case 8:
        case 9:
        case 10:
            // The game loop starts the next stage once the stage-clear wait is over.
            for (int n = input.InRange(1, 200); n > 0; --n) {
                game.Step();
                if (game.m_bStageCleared) {
                    game.StartNextStage();
                }
            }
            break;
        case 11: {
            // The stage only grows in play, by one for each stage cleared.
            const int nStage = input.InRange(0, 10'000);
            game.m_nStage = nStage;
            game.SetupStage();
            break;
        }
        default:
            Answer(game, input.Choose(4) != 0);
            break;
    }
}

}  // namespace fuzz
