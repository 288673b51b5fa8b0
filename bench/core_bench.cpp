#include <benchmark/benchmark.h>

#include <memory>

#include "game/game_field.h"
#include "platform/fakes/fake_window.h"
#include "platform/random.h"

namespace {

// A game of the stage with 50 blocks whose ball flies between the rows and the paddle, so
// that every step scans the whole table.
struct BenchGame {
    BenchGame() : pWindow(std::make_shared<platform::FakeWindow>()), game(pWindow) {
        game.m_nStage = 8;
    }
    std::shared_ptr<platform::FakeWindow> pWindow;
    game::CGameField game;
};

void BM_Step50Blocks(benchmark::State& state) {
    BenchGame bench;
    bench.game.SetupStage();
    for (auto _ : state) {
        bench.game.Step();
        // Keep the ball in the open space below the rows and above the paddle's band.
        if (bench.game.m_nBallY < 260 || bench.game.m_nBallY > 370) {
            bench.game.m_nBallY = 300;
        }
    }
}
BENCHMARK(BM_Step50Blocks);

void BM_SetupStage50Blocks(benchmark::State& state) {
    BenchGame bench;
    platform::SeedRandom(7);
    for (auto _ : state) {
        bench.game.SetupStage();
        bench.pWindow->TakeMessages();
    }
}
BENCHMARK(BM_SetupStage50Blocks);

}  // namespace
