#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "game/game_field.h"
#include "platform/fakes/fake_window.h"
#include "render/background.h"

namespace {

// The 50-block stage with a selected question, as a frame looks late in the game.
struct BenchGame {
    BenchGame() : pWindow(std::make_shared<platform::FakeWindow>()), game(pWindow) {
        game.m_nStage = 8;
        game.InitSurface();
        game.PrepareDrawing();
        game.m_nSelected = 7;
        game.m_pBlocks[7].nEntered = 1;
    }
    // Moves the ball on within the open space below the rows, as a step would.
    void MoveBall() {
        game.m_nBallX = 40 + (game.m_nBallX + 5 - 40) % 600;
        game.m_nBallY = 260 + (game.m_nBallY + 5 - 260) % 100;
    }
    std::shared_ptr<platform::FakeWindow> pWindow;
    game::CGameField game;
};

void BM_RenderFrame(benchmark::State& state) {
    BenchGame bench;
    QImage frame(684, 441, QImage::Format_RGB32);
    for (auto _ : state) {
        bench.MoveBall();
        QPainter painter(&frame);
        bench.game.RenderFrame(painter);
    }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

// One paint of a playing frame, the ball having moved since the last, onto a window of the
// given size. As the window makes it, the frame is prepared first and only what changed is
// repainted (the window system clips the paint to it); BM_PaintToWhole repaints every pixel,
// as after the window was uncovered.
void PaintFrames(benchmark::State& state, bool bOnlyChanged) {
    BenchGame bench;
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bench.pWindow->SetClientSize({size.width(), size.height()});
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        bench.MoveBall();
        QPainter painter(&target);
        if (bOnlyChanged) {
            painter.setClipRegion(bench.game.PrepareFrame(1.0));
        }
        bench.game.PaintTo(painter);
    }
}

void BM_PaintTo(benchmark::State& state) {
    PaintFrames(state, true);
}
void BM_PaintToWhole(benchmark::State& state) {
    PaintFrames(state, false);
}

BENCHMARK(BM_PaintTo)
    ->Args({684, 441})
    ->Args({1368, 882})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintToWhole)
    ->Args({684, 441})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

// The yardstick of a whole-window repaint: one memcpy of a frame of the window's size.
void BM_MemcpyFrame(benchmark::State& state) {
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage from(size, QImage::Format_RGB32);
    from.fill(Qt::gray);
    QImage to(size, QImage::Format_RGB32);
    to.fill(Qt::black);
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)
    ->Args({684, 441})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

void BM_LoadBackground(benchmark::State& state, bool bPicture) {
    QTemporaryDir dir;
    const QString strPrevious = QDir::currentPath();
    QDir::setCurrent(dir.path());
    BenchGame bench;
    if (bPicture) {
        // The picture of the stage the game stands at.
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(qRgb(30, 60, 90));
        picture.save(QString::fromLatin1(render::g_pszBgFiles[bench.game.m_nStage % 10]), "BMP");
    }
    for (auto _ : state) {
        bench.game.LoadBackground();
    }
    QDir::setCurrent(strPrevious);
}
BENCHMARK_CAPTURE(BM_LoadBackground, Gradient, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadBackground, Bmp800x600, true)->Unit(benchmark::kMicrosecond);

}  // namespace
