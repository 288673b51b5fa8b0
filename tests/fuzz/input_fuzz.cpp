// The game's input and rules, without drawing: key codes of any value, mouse moves at any
// position and any scale (before the first paint too), steps, stage set-ups and answers. After
// every operation the model's invariants hold. Drawing has a target of its own (paint_fuzz), so
// that this one plays thousands of games a second.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/game_field.h"
#include "tests/fuzz/fuzz_game.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/game_operations.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    fuzz::InputReader input(std::span(pData, nSize));
    fuzz::FuzzGame session(input);
    game::CGameField& game = session.Game();
    game.SetupStage();
    fuzz::CheckInvariants(game);
    for (int nOps = 0; !input.AtEnd() && nOps < 256; ++nOps) {
        fuzz::Operate(game, input);
        fuzz::CheckInvariants(game);
        session.Window().TakeMessages();
    }
    return 0;
}
