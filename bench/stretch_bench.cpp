/*
 * Times how long a stretched copy of a 684 x 441 frame takes to bring up to date at several output
 * sizes: after a small patch moved, from a reset, and with Qt's smooth scaling as the yardstick.
 * The benchmarks share one generated frame and one list of sizes, so their figures compare size by
 * size. The stretcher keeps state between calls, which decides what each benchmark does before its
 * timed call.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QSize>
#include <algorithm>

#include "render/frame_stretcher.h"

namespace {

constexpr QSize kField(684, 441);
constexpr int kPatch = 30;
constexpr int kTop = 200;

// A frame with detail everywhere, so that no pass can take a short cut over flat areas.
QImage BenchFrame() {
    QImage frame(kField, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // Masking wraps each channel at 256: at x = 40, y = 0 red is 280 & 255 = 24.
            row[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
        }
    }
    return frame;
}

QSize OutputSize(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void OutputSizes(benchmark::internal::Benchmark* bench) {
    bench->Args({684, 441})->Args({1368, 882})->Args({1920, 1080})->Args({3840, 2160});
    // Wall time is reported, so that work done on other threads would count too.
    bench->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// The steady state of play: a ball-sized patch moves 5 pixels a frame over a still field.
void BM_UpdateMovingPatch(benchmark::State& state) {
    const QSize size = OutputSize(state);
    const QImage field = BenchFrame();
    QImage frame = field.copy();
    render::FrameStretcher stretcher;
    // The first full update is made here, outside the timing.
    stretcher.Update(frame, size);
    int left = 0;
    for (auto _ : state) {
        const int from = left;
        // Wraps below 654, so the patch stays within the row: 650 + 5 = 655 gives 1.
        left = (left + 5) % (kField.width() - kPatch);
        for (int y = kTop; y < kTop + kPatch; ++y) {
            const auto* under = reinterpret_cast<const QRgb*>(field.constScanLine(y));
            auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
            // Restored before the new patch is painted: the two places overlap by 25 pixels, which
            // the other order would wipe.
            std::copy(under + from, under + from + kPatch, row + from);
            std::fill(row + left, row + left + kPatch, qRgb(255, 0, 0));
        }
        benchmark::DoNotOptimize(stretcher.Update(frame, size));
    }
}
BENCHMARK(BM_UpdateMovingPatch)->Apply(OutputSizes);

void BM_UpdateWholeFrame(benchmark::State& state) {
    const QSize size = OutputSize(state);
    const QImage frame = BenchFrame();
    render::FrameStretcher stretcher;
    for (auto _ : state) {
        stretcher.Reset();
        benchmark::DoNotOptimize(stretcher.Update(frame, size));
    }
}
BENCHMARK(BM_UpdateWholeFrame)->Apply(OutputSizes);

// For comparison: Qt's own smooth scaling of the whole frame.
void BM_QtSmoothScaled(benchmark::State& state) {
    const QSize size = OutputSize(state);
    const QImage frame = BenchFrame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}
BENCHMARK(BM_QtSmoothScaled)->Apply(OutputSizes);

}  // namespace
