// A stage picture far larger than the field, 20000 x 15000 pixels, read into the 684 x 441
// field, in each way a BMP file may hold it. The file is made in a temporary folder when the
// benchmark starts and removed when it ends.
//
// Figures are ratios to yardsticks measured in the same run:
//  - x_read: the time of one load against one plain read of the same file into a 1 MiB buffer,
//    the least any loader has to do (the file is in the page cache for both);
//  - x_field_image: the load's peak memory against that of making one field-sized RGB32 image.
// Peak memory is how far the process's peak resident size (VmHWM) rises above its resident size
// (VmRSS) while the work runs: the C library first hands its free pages back (malloc_trim), so
// that reusing them counts again, and the peak is then reset to the present size (writing 5 to
// /proc/self/clear_refs). It counts every page the work touches, however briefly and whoever
// allocated it; file pages read through read() stay in the page cache and are not counted.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "render/background.h"

namespace {

constexpr QSize kField(684, 441);
constexpr int kWidth = 20000;
constexpr int kHeight = 15000;

// A field of /proc/self/status, in bytes.
qint64 StatusBytes(const std::string& strField) {
    std::ifstream status("/proc/self/status");
    for (std::string strLine; std::getline(status, strLine);) {
        if (strLine.starts_with(strField + ":")) {
            return std::stoll(strLine.substr(strField.size() + 1)) * 1024;  // given in kB
        }
    }
    return 0;
}

// Runs work, and gives how far the peak resident size rose above the resident size meanwhile.
qint64 PeakGrowth(const std::function<void()>& work) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const qint64 nBefore = StatusBytes("VmRSS");
    work();
    return StatusBytes("VmHWM") - nBefore;
}

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// How the picture is coded: bits a pixel and whether in runs.
struct Coding {
    int nBits;
    bool bRunLength;
};

// The file and info headers and a grey palette, for nPixelBytes of pixels.
QByteArray Headers(Coding coding, qint64 nPixelBytes) {
    const int nColours = coding.nBits <= 8 ? 1 << coding.nBits : 0;
    const int nPixelsAt = 54 + 4 * nColours;
    QByteArray bytes(nPixelsAt, '\0');
    const auto put32 = [&bytes](int nAt, qint64 nValue) {
        for (int i = 0; i < 4; ++i) {
            bytes[nAt + i] = static_cast<char>((nValue >> (8 * i)) & 0xFF);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, nPixelsAt + nPixelBytes);
    put32(10, nPixelsAt);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    bytes[26] = 1;
    bytes[28] = static_cast<char>(coding.nBits);
    put32(30, coding.bRunLength ? 1 : 0);
    put32(34, coding.bRunLength ? nPixelBytes : 0);
    for (int i = 0; i < nColours; ++i) {
        const auto nGrey = static_cast<char>(i * 255 / (nColours - 1));
        bytes[54 + 4 * i] = nGrey;
        bytes[54 + 4 * i + 1] = nGrey;
        bytes[54 + 4 * i + 2] = nGrey;
    }
    return bytes;
}

// One row of a picture of diagonal bands: uncompressed and padded, or in runs of 40 pixels.
QByteArray Row(Coding coding, int y) {
    if (coding.bRunLength) {
        QByteArray row;
        for (int x = 0; x < kWidth; x += 40) {
            row += static_cast<char>(40);
            row += static_cast<char>((x / 40 + y / 8) % 256);
        }
        return row + QByteArray(2, '\0');  // end of the row
    }
    QByteArray row((kWidth * coding.nBits + 31) / 32 * 4, '\0');
    char* pRow = row.data();
    for (qsizetype i = 0; i < row.size(); ++i) {
        pRow[i] = static_cast<char>((i / 16 + y / 16) % 256);
    }
    return row;
}

// Writes the picture, a band of rows at a time.
bool WritePicture(const QString& strName, Coding coding) {
    QByteArray pixels;
    for (int y = 0; y < kHeight && coding.bRunLength; ++y) {
        pixels += Row(coding, y);
    }
    const qint64 nRowBytes = (qint64{kWidth} * coding.nBits + 31) / 32 * 4;
    const qint64 nPixelBytes = coding.bRunLength ? pixels.size() + 2 : nRowBytes * kHeight;
    QFile file(strName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Headers(coding, nPixelBytes)) < 0) {
        return false;
    }
    if (coding.bRunLength) {
        return file.write(pixels + QByteArray("\x00\x01", 2)) == nPixelBytes;
    }
    QByteArray band;
    for (int y = 0; y < kHeight; ++y) {
        band += Row(coding, y);
        if (band.size() >= (4 << 20) || y == kHeight - 1) {
            if (file.write(band) != band.size()) {
                return false;
            }
            band.clear();
        }
    }
    return true;
}

double ReadSeconds(const QString& strName) {
    std::vector<char> buffer(std::size_t{1} << 20);
    double dBest = 1e9;
    for (int i = 0; i < 3; ++i) {
        dBest = std::min(dBest, Seconds([&] {
                             QFile file(strName);
                             if (file.open(QIODevice::ReadOnly)) {
                                 while (file.read(buffer.data(), std::ssize(buffer)) > 0) {
                                 }
                             }
                         }));
    }
    return dBest;
}

void BM_LoadLargePicture(benchmark::State& state, Coding coding) {
    const QTemporaryDir dir;
    const QString strName = dir.filePath("large.bmp");
    if (!dir.isValid() || !WritePicture(strName, coding)) {
        state.SkipWithError("could not write the picture");
        return;
    }
    const double dRead = ReadSeconds(strName);
    const qint64 nImage = PeakGrowth([] {
        QImage image(kField, QImage::Format_RGB32);
        image.fill(0);
        benchmark::DoNotOptimize(image.bits());
    });

    double dLoads = 0;
    bool bLoaded = true;
    const qint64 nPeak = PeakGrowth([&] {
        for (auto _ : state) {
            dLoads += Seconds([&] {
                const QImage picture = render::LoadPicture(strName, kField);
                bLoaded = bLoaded && picture.size() == kField;
            });
        }
    });
    if (!bLoaded) {
        state.SkipWithError("the picture did not load at the field's size");
        return;
    }
    state.counters["x_read"] = dLoads / static_cast<double>(state.iterations()) / dRead;
    state.counters["x_field_image"] = static_cast<double>(nPeak) / static_cast<double>(nImage);
    state.counters["file_MiB"] = static_cast<double>(QFile(strName).size()) / (1 << 20);
}

BENCHMARK_CAPTURE(BM_LoadLargePicture, Bits1, Coding{1, false})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_LoadLargePicture, Bits8, Coding{8, false})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LoadLargePicture, Bits24, Coding{24, false})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_LoadLargePicture, RunLength8, Coding{8, true})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
