#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "render/background.h"
#include "render/bmp_header.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr QRgb kGreenTop = qRgb(200, 255, 200);
constexpr QRgb kGreenBottom = qRgb(50, 255, 50);
constexpr QRgb kBlueTop = qRgb(200, 200, 255);
constexpr QRgb kBlueBottom = qRgb(100, 100, 255);
constexpr QRgb kRedTop = qRgb(255, 200, 200);
constexpr QRgb kRedBottom = qRgb(255, 100, 100);
constexpr QSize kField(684, 441);

// Runs each test in a directory of its own, where the stage pictures are looked for.
class BackgroundTest : public test::GameFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_strPrevious = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        MakeGame();
    }
    void TearDown() override { QDir::setCurrent(m_strPrevious); }

    QImage BackgroundOfStage(int nStage) {
        m_pGame->m_nStage = nStage;
        m_pGame->LoadBackground();
        return FieldBackground();
    }
    static void WritePicture(const QString& strName, const QImage& picture) {
        ASSERT_TRUE(picture.save(strName, "BMP"));
    }
    static void WriteBytes(const QString& strName, const QByteArray& bytes) {
        QFile file(strName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_strPrevious;
};

TEST_F(BackgroundTest, GradientsFollowTheStageWithoutPictures) {
    struct Row {
        int nStage;
        QRgb top;
        QRgb bottom;
    };
    for (const Row row : {Row{0, kGreenTop, kGreenBottom}, Row{1, kBlueTop, kBlueBottom},
                          Row{2, kRedTop, kRedBottom}, Row{3, kGreenTop, kGreenBottom},
                          Row{4, kBlueTop, kBlueBottom}, Row{8, kRedTop, kRedBottom},
                          Row{9, kGreenTop, kGreenBottom}, Row{10, kGreenTop, kGreenBottom},
                          Row{17, kBlueTop, kBlueBottom}}) {
        SCOPED_TRACE(row.nStage);
        const QImage background = BackgroundOfStage(row.nStage);
        ASSERT_EQ(background.size(), QSize(684, 441));
        for (const int x : {0, 342, 683}) {
            EXPECT_EQ(background.pixel(x, 0), row.top);
            EXPECT_EQ(background.pixel(x, 440), row.bottom);
        }
    }
}

TEST_F(BackgroundTest, PicturesByStageModuloTen) {
    WritePicture("e1.bmp", QImage(4, 4, QImage::Format_RGB32));
    QImage one(4, 4, QImage::Format_RGB32);
    one.fill(qRgb(10, 20, 30));
    WritePicture("e1.bmp", one);
    QImage ten(4, 4, QImage::Format_RGB32);
    ten.fill(qRgb(200, 100, 0));
    WritePicture("e10.bmp", ten);
    for (const int nStage : {0, 10, 20}) {
        EXPECT_EQ(BackgroundOfStage(nStage).pixel(300, 200), qRgb(10, 20, 30)) << nStage;
    }
    for (const int nStage : {9, 19, 29}) {
        EXPECT_EQ(BackgroundOfStage(nStage).pixel(300, 200), qRgb(200, 100, 0)) << nStage;
    }
    EXPECT_EQ(BackgroundOfStage(1).pixel(0, 0), kBlueTop);  // no e2.bmp
}

TEST_F(BackgroundTest, PictureOfAnySizeFillsTheField) {
    for (const QSize size : {QSize(2, 2), QSize(3000, 100), QSize(1, 900)}) {
        SCOPED_TRACE(size.width());
        // Left half red, right half blue: after the stretch each half covers its half of the field.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        for (int y = 0; y < size.height(); ++y) {
            for (int x = size.width() / 2; x < size.width(); ++x) {
                picture.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        WritePicture("e1.bmp", picture);
        const QImage background = BackgroundOfStage(0);
        ASSERT_EQ(background.size(), QSize(684, 441));
        if (size.width() > 1) {
            EXPECT_EQ(background.pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(background.pixel(0, 440), qRgb(255, 0, 0));
            EXPECT_EQ(background.pixel(683, 0), qRgb(0, 0, 255));
            EXPECT_EQ(background.pixel(683, 440), qRgb(0, 0, 255));
        } else {
            EXPECT_EQ(background.pixel(0, 0), qRgb(0, 0, 255));  // one column, its right half
            EXPECT_EQ(background.pixel(683, 440), qRgb(0, 0, 255));
        }
    }
}

// How a test picture is laid out in its file.
struct BmpSpec {
    qint32 nWidth;
    qint32 nHeight;  // negative: top-down
    int nBits;
    int nCompression = 0;  // 0 plain rows, 1 and 2 run-length at 8 and 4 bits, 3 bit fields
    std::vector<QRgb> palette{};
    std::array<std::uint32_t, 3> masks{};  // red, green and blue bits, for bit fields
    int nInfoSize = 40;                    // 12: the old core header
};

// The headers and palette of a BMP laid out as spec says, for nPixelBytes of pixels after them.
QByteArray BmpHeaders(const BmpSpec& spec, qint64 nPixelBytes) {
    const bool bCore = spec.nInfoSize == 12;
    const bool bMasksAfter = spec.nCompression == 3 && spec.nInfoSize == 40;
    const int nEntry = bCore ? 3 : 4;
    const int nPaletteAt = 14 + spec.nInfoSize + (bMasksAfter ? 12 : 0);
    const int nPixelsAt = nPaletteAt + nEntry * static_cast<int>(spec.palette.size());
    QByteArray bytes(nPixelsAt, '\0');
    const auto put = [&bytes](int nAt, int nBytes, qint64 nValue) {
        for (int i = 0; i < nBytes; ++i) {
            bytes[nAt + i] = static_cast<char>((nValue >> (8 * i)) & 0xFF);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 4, nPixelsAt + nPixelBytes);
    put(10, 4, nPixelsAt);
    put(14, 4, spec.nInfoSize);
    if (bCore) {
        put(18, 2, spec.nWidth);
        put(20, 2, spec.nHeight);
        put(22, 2, 1);  // planes
        put(24, 2, spec.nBits);
    } else {
        put(18, 4, spec.nWidth);
        put(22, 4, spec.nHeight);
        put(26, 2, 1);
        put(28, 2, spec.nBits);
        put(30, 4, spec.nCompression);
        put(34, 4, spec.nCompression == 0 ? 0 : nPixelBytes);
        put(46, 4, static_cast<qint64>(spec.palette.size()));
        if (spec.nCompression == 3) {
            for (int i = 0; i < 3; ++i) {
                put(54 + 4 * i, 4, spec.masks[static_cast<std::size_t>(i)]);
            }
        }
    }
    for (std::size_t i = 0; i < spec.palette.size(); ++i) {
        const int nAt = nPaletteAt + nEntry * static_cast<int>(i);
        bytes[nAt] = static_cast<char>(qBlue(spec.palette[i]));
        bytes[nAt + 1] = static_cast<char>(qGreen(spec.palette[i]));
        bytes[nAt + 2] = static_cast<char>(qRed(spec.palette[i]));
    }
    return bytes;
}

// The value of the picture's pixel (x, y), y counted from the top: a palette index, 0xRRGGBB
// at 24 bits, and the pixel's own bits at 16 and 32.
using PixelValues = std::function<std::uint32_t(int x, int y)>;

// One row as the file stores it: uncompressed and padded, or in runs of equal pixels
// ending with the row's end.
QByteArray EncodeRow(const BmpSpec& spec, int y, const PixelValues& valueAt) {
    QByteArray row;
    if (spec.nCompression == 1 || spec.nCompression == 2) {
        for (int x = 0; x < spec.nWidth;) {
            const std::uint32_t nValue = valueAt(x, y);
            int nRun = 1;
            while (x + nRun < spec.nWidth && nRun < 255 && valueAt(x + nRun, y) == nValue) {
                ++nRun;
            }
            row += static_cast<char>(nRun);
            row += static_cast<char>(spec.nCompression == 1 ? nValue : nValue << 4U | nValue);
            x += nRun;
        }
        return row + QByteArray(2, '\0');
    }
    row.fill('\0', (spec.nWidth * spec.nBits + 31) / 32 * 4);
    for (int x = 0; x < spec.nWidth; ++x) {
        const std::uint32_t nValue = valueAt(x, y);
        if (spec.nBits < 8) {
            const int nBit = x * spec.nBits;
            const int nShift = 8 - spec.nBits - nBit % 8;
            row[nBit / 8] = static_cast<char>(row[nBit / 8] | static_cast<char>(nValue << nShift));
        } else {
            for (int i = 0; i < spec.nBits / 8; ++i) {
                row[x * spec.nBits / 8 + i] = static_cast<char>(nValue >> (8 * i));
            }
        }
    }
    return row;
}

// A whole BMP file whose pixels have the given values.
QByteArray EncodeBmp(const BmpSpec& spec, const PixelValues& valueAt) {
    const int nHeight = std::abs(spec.nHeight);
    QByteArray pixels;
    for (int nRow = 0; nRow < nHeight; ++nRow) {
        pixels += EncodeRow(spec, spec.nHeight < 0 ? nRow : nHeight - 1 - nRow, valueAt);
    }
    if (spec.nCompression == 1 || spec.nCompression == 2) {
        pixels += QByteArray("\x00\x01", 2);
    }
    return BmpHeaders(spec, pixels.size()) + pixels;
}

// The headers of a 24-bit BMP that claims the given size and holds no pixels.
QByteArray BmpHeader(qint32 nWidth, qint32 nHeight) {
    return BmpHeaders({nWidth, nHeight, 24}, qint64{nWidth} * nHeight * 3);
}

TEST_F(BackgroundTest, BrokenPicturesGiveTheGradient) {
    QImage valid(16, 16, QImage::Format_RGB32);
    valid.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(valid.save("valid.bmp", "BMP"));
    QFile validFile("valid.bmp");
    ASSERT_TRUE(validFile.open(QIODevice::ReadOnly));
    const QByteArray validBytes = validFile.readAll();

    struct Row {
        const char* pszName;
        std::function<void()> make;
    };
    const std::vector<Row> rows = {
        {"empty file", [] { WriteBytes("e1.bmp", {}); }},
        {"wrong magic", [&] { WriteBytes("e1.bmp", QByteArray("XM") + validBytes.mid(2)); }},
        {"truncated header", [&] { WriteBytes("e1.bmp", validBytes.left(20)); }},
        {"truncated pixels", [&] { WriteBytes("e1.bmp", validBytes.left(70)); }},
        {"claims 60000 x 60000", [] { WriteBytes("e1.bmp", BmpHeader(60000, 60000)); }},
        {"claims 70000 x 1", [] { WriteBytes("e1.bmp", BmpHeader(70000, 1)); }},
        {"negative width", [] { WriteBytes("e1.bmp", BmpHeader(-5, 5)); }},
        {"a PNG named .bmp", [&] { ASSERT_TRUE(valid.save("e1.bmp", "PNG")); }},
        {"a directory", [] { ASSERT_TRUE(QDir().mkdir("e1.bmp")); }},
#ifndef _WIN32
        // Windows keeps its pipes apart from the files of a directory.
        {"a pipe", [] { ASSERT_EQ(mkfifo("e1.bmp", 0600), 0); }},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        QFile::remove("e1.bmp");
        QDir().rmdir("e1.bmp");
        row.make();
        const QImage background = BackgroundOfStage(0);
        ASSERT_EQ(background.size(), QSize(684, 441));
        EXPECT_EQ(background.pixel(10, 0), kGreenTop);
        EXPECT_EQ(background.pixel(10, 440), kGreenBottom);
    }
}

// A header is taken only when the file holds every pixel row it claims, however large the
// claim: products of such sizes can pass 64 bits.
TEST(BmpHeaderTest, TakesOnlyFilesThatHoldTheirPixels) {
    struct Row {
        const char* pszName;
        BmpSpec spec;
        int nPixelBytes;  // as the header gives them
        int nHeld;        // as the file holds them
        bool bTaken;
    };
    const std::vector<Row> rows = {
        {"2 x 2 at 24 bits, rows padded to 8 bytes", {2, 2, 24}, 16, 16, true},
        {"one byte short", {2, 2, 24}, 15, 15, false},
        {"top-down 2 x -2", {2, -2, 24}, 16, 16, true},
        {"largest sizes at 32 bits", {INT32_MAX, INT32_MAX, 32}, 0, 0, false},
        {"largest sizes, top-down", {INT32_MAX, INT32_MIN, 32}, 0, 0, false},
        {"largest sizes at 1 bit", {INT32_MAX, INT32_MAX, 1}, 0, 0, false},
        {"run-length data the file holds", {2, 2, 8, 1}, 10, 10, true},
        {"run-length data longer than the file", {2, 2, 8, 1}, 10, 9, false},
        {"run-length data of no stated length", {2, 2, 8, 1}, 0, 10, false},
        {"run-length of 4 bits at 8", {2, 2, 8, 2}, 10, 10, false},
        {"bit fields at 24 bits", {2, 2, 24, 3}, 16, 16, false},
        {"2 bits a pixel", {2, 2, 2}, 8, 8, false},
        {"unknown coding", {2, 2, 8, 4}, 8, 8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        const QByteArray bytes =
            BmpHeaders(row.spec, row.nPixelBytes) + QByteArray(row.nHeld, '\0');
        EXPECT_EQ(render::CheckBmpHeader(bytes, bytes.size()).has_value(), row.bTaken);
    }
}

// An 8-bit BMP of nWidth x 1 pixels with the given palette and pixel bytes.
QByteArray PalettedBmp(qint32 nWidth, const std::vector<QRgb>& palette, int nCompression,
                       const QByteArray& pixels) {
    return BmpHeaders({nWidth, 1, 8, nCompression, palette}, pixels.size()) + pixels;
}

// A palette may hold fewer colours than the pixels name, and a run-length coded picture may
// end before its last pixels: such pixels are black and the palette's first colour, every time.
TEST_F(BackgroundTest, PixelsThePictureLeavesUndefinedHaveFixedColours) {
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    struct Row {
        const char* pszName;
        QByteArray bytes;
        QRgb left;
        QRgb right;
    };
    const std::vector<Row> rows = {
        {"index past the palette", PalettedBmp(2, {red}, 0, QByteArray("\x00\xC8\x00\x00", 4)), red,
         qRgb(0, 0, 0)},
        {"run-length past the palette",
         PalettedBmp(2, {red}, 1, QByteArray("\x01\x00\x01\xBE\x00\x01", 6)), red, qRgb(0, 0, 0)},
        {"run-length ending early",
         PalettedBmp(2, {red, blue}, 1, QByteArray("\x01\x01\x00\x01", 4)), blue, red},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        WriteBytes("e1.bmp", row.bytes);
        const QImage picture = render::LoadPicture("e1.bmp", kField);
        ASSERT_EQ(picture.size(), QSize(2, 1));
        EXPECT_EQ(picture.pixel(0, 0), row.left);
        EXPECT_EQ(picture.pixel(1, 0), row.right);
        const QImage background = BackgroundOfStage(0);
        ASSERT_EQ(background.size(), QSize(684, 441));
        EXPECT_EQ(background.pixel(0, 220), row.left);
        EXPECT_EQ(background.pixel(683, 220), row.right);
    }
}

// The eight colours whose channels are each none or full, which every depth holds exactly.
constexpr std::array<QRgb, 8> kPure = {
    qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
    qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 255),
};

std::vector<QRgb> PurePalette(std::size_t nColours) {
    return {kPure.begin(), kPure.begin() + static_cast<std::ptrdiff_t>(nColours)};
}

// The value of a pixel of the colour at the depth and coding spec gives.
std::uint32_t ValueOf(const BmpSpec& spec, QRgb colour) {
    if (spec.nBits <= 8) {
        const auto found = std::find(spec.palette.begin(), spec.palette.end(), colour);
        return static_cast<std::uint32_t>(found - spec.palette.begin());
    }
    if (spec.nBits == 24) {
        return colour & 0xFFFFFFU;
    }
    return (qRed(colour) != 0 ? spec.masks[0] : 0) | (qGreen(colour) != 0 ? spec.masks[1] : 0) |
           (qBlue(colour) != 0 ? spec.masks[2] : 0);
}

TEST_F(BackgroundTest, EveryDepthAndCodingReadsItsPixels) {
    constexpr std::array<std::uint32_t, 3> k555 = {0x7C00, 0x03E0, 0x001F};
    constexpr std::array<std::uint32_t, 3> k888 = {0xFF0000, 0x00FF00, 0x0000FF};
    struct Row {
        const char* pszName;
        BmpSpec spec;  // 5 x 3: rows need padding, and bytes of small pixels are part-filled
    };
    const std::vector<Row> rows = {
        {"core header, 1 bit", {5, 3, 1, 0, PurePalette(2), {}, 12}},
        {"core header, 4 bits", {5, 3, 4, 0, PurePalette(8), {}, 12}},
        {"core header, 8 bits", {5, 3, 8, 0, PurePalette(8), {}, 12}},
        {"core header, 24 bits", {5, 3, 24, 0, {}, {}, 12}},
        {"1 bit", {5, 3, 1, 0, PurePalette(2)}},
        {"4 bits", {5, 3, 4, 0, PurePalette(8)}},
        {"8 bits", {5, 3, 8, 0, PurePalette(8)}},
        {"8 bits, top-down", {5, -3, 8, 0, PurePalette(8)}},
        {"16 bits, 5-5-5", {5, 3, 16, 0, {}, k555}},
        {"16 bits, fields 5-6-5", {5, 3, 16, 3, {}, {0xF800, 0x07E0, 0x001F}}},
        {"16 bits, fields 4-4-4 in a version 5 header", {5, 3, 16, 3, {}, {0xF00, 0xF0, 0xF}, 124}},
        {"24 bits", {5, 3, 24}},
        {"24 bits, top-down", {5, -3, 24}},
        {"32 bits", {5, 3, 32, 0, {}, k888}},
        {"32 bits, fields 10-10-10", {5, 3, 32, 3, {}, {0x3FF00000, 0xFFC00, 0x3FF}}},
        {"32 bits, fields in a version 4 header", {5, 3, 32, 3, {}, {0xFF, 0xFF00, 0xFF0000}, 108}},
        {"run-length at 8 bits", {5, 3, 8, 1, PurePalette(8)}},
        {"run-length at 8 bits, top-down", {5, -3, 8, 1, PurePalette(8)}},
        {"run-length at 4 bits", {5, 3, 4, 2, PurePalette(8)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        const std::size_t nColours = row.spec.nBits == 1 ? 2 : kPure.size();
        const auto colourAt = [nColours](int x, int y) {
            return kPure[static_cast<std::size_t>(x + 3 * y) % nColours];
        };
        WriteBytes("e1.bmp", EncodeBmp(row.spec, [&](int x, int y) {
                       return ValueOf(row.spec, colourAt(x, y));
                   }));
        const QImage picture = render::LoadPicture("e1.bmp", kField);
        ASSERT_EQ(picture.size(), QSize(5, 3));
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(picture.pixel(x, y), colourAt(x, y)) << x << ", " << y;
            }
        }
    }
}

// Run-length data besides runs: pixels given as they are (their bytes padded to an even
// count), the end of a row, a move right and down, the end of the picture, and runs that go past
// the row's end. What the data passes over is the palette's first colour.
TEST_F(BackgroundTest, RunLengthLiteralsAndMovesReadRight) {
    const std::vector<QRgb> palette = {
        qRgb(128, 128, 128), kPure[1], kPure[2], kPure[3], kPure[4], kPure[5], kPure[6]};
    struct Row {
        const char* pszName;
        BmpSpec spec;
        QByteArray data;
        std::vector<const char*> expected;  // palette indices, top row first
    };
    // The bottom row: three pixels as they are and a move to the row above, where a run of
    // three has room for one; the top row: a move right and a run of two.
    const QByteArray moves(
        "\x00\x03\x01\x02\x03\x00"
        "\x00\x02\x00\x01"
        "\x03\x04\x00\x00"
        "\x00\x02\x01\x00"
        "\x02\x02\x00\x01",
        22);
    const std::vector<Row> rows = {
        {"8 bits", {4, 3, 8, 1, palette}, moves, {"0220", "0004", "1230"}},
        {"8 bits, top-down", {4, -3, 8, 1, palette}, moves, {"1230", "0004", "0220"}},
        {"4 bits",
         {6, 2, 4, 2, palette},
         QByteArray("\x00\x05\x12\x34\x50\x00"
                    "\x01\x60\x00\x00"
                    "\x04\x56",
                    12),
         {"565600", "123456"}},
        {"4 bits, a move within the row",
         {5, 1, 4, 2, palette},
         QByteArray("\x01\x10\x00\x02\x02\x00\x02\x22\x00\x01", 10),
         {"10022"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        WriteBytes("e1.bmp", BmpHeaders(row.spec, row.data.size()) + row.data);
        const QImage picture = render::LoadPicture("e1.bmp", kField);
        ASSERT_EQ(picture.size(), QSize(row.spec.nWidth, std::abs(row.spec.nHeight)));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const auto i =
                    static_cast<std::size_t>(row.expected[static_cast<std::size_t>(y)][x] - '0');
                EXPECT_EQ(picture.pixel(x, y), palette[i]) << x << ", " << y;
            }
        }
    }
}

// Pictures many times the field's size, wider than 8192 pixels, some of more than 16.7 million
// pixels. Red left of x = 3000 in the top third and right of it below, blue elsewhere: the
// corners tell the orientation, and the field's column over x = 3000 mixes the two by how much
// of it lies on each side.
TEST_F(BackgroundTest, PictureLargerThanTheFieldIsAveragedDown) {
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    struct Row {
        const char* pszName;
        BmpSpec spec;
    };
    const std::vector<Row> rows = {
        {"9001 x 10 at 8 bits", {9001, 10, 8, 0, {red, blue}}},
        {"17000 x 1000 at 1 bit, top-down", {17000, -1000, 1, 0, {red, blue}}},
        {"9000 x 1900 run-length at 8 bits", {9000, 1900, 8, 1, {red, blue}}},
        {"12000 x 300 run-length at 4 bits, top-down", {12000, -300, 4, 2, {red, blue}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        const int nWidth = row.spec.nWidth;
        const int nHeight = std::abs(row.spec.nHeight);
        WriteBytes("e1.bmp", EncodeBmp(row.spec, [nHeight](int x, int y) {
                       return (x < 3000) == (y < nHeight / 3) ? 0U : 1U;
                   }));
        const QImage background = BackgroundOfStage(0);
        ASSERT_EQ(background.size(), kField);
        EXPECT_EQ(background.format(), QImage::Format_RGB32);
        EXPECT_EQ(background.pixel(0, 0), red);
        EXPECT_EQ(background.pixel(683, 0), blue);
        EXPECT_EQ(background.pixel(0, 440), blue);
        EXPECT_EQ(background.pixel(683, 440), red);

        const double dPerColumn = static_cast<double>(nWidth) / kField.width();
        const int nMixed = static_cast<int>(3000 / dPerColumn);
        const double dRedPart = (3000 - nMixed * dPerColumn) / dPerColumn;
        const QRgb mixed = background.pixel(nMixed, 0);
        EXPECT_NEAR(qRed(mixed), 255 * dRedPart, 1.0);
        EXPECT_NEAR(qBlue(mixed), 255 * (1 - dRedPart), 1.0);
        EXPECT_EQ(qGreen(mixed), 0);
    }
}

// Each pixel of the result is the mean of the area it covers: at twice the field's size a
// checkerboard of two colours is their mean everywhere, and at any size the whole picture's mean
// colour is kept.
TEST_F(BackgroundTest, AveragingKeepsTheMeanColour) {
    const QRgb one = qRgb(0, 100, 200);
    const QRgb other = qRgb(200, 100, 0);
    WriteBytes("e1.bmp", EncodeBmp({1368, 882, 1, 0, {one, other}}, [](int x, int y) {
                   return static_cast<std::uint32_t>(x + y) % 2;
               }));
    const QImage checks = render::LoadPicture("e1.bmp", kField);
    ASSERT_EQ(checks.size(), kField);
    int nOff = 0;
    for (int y = 0; y < checks.height(); ++y) {
        for (int x = 0; x < checks.width(); ++x) {
            nOff += checks.pixel(x, y) != qRgb(100, 100, 100) ? 1 : 0;
        }
    }
    EXPECT_EQ(nOff, 0);

    std::vector<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i) {
        ramp[static_cast<std::size_t>(i)] = qRgb(i, 255 - i, i / 2);
    }
    const auto valueAt = [](int x, int y) {
        return static_cast<std::uint32_t>(x * 7 + y * 13) % 256;
    };
    const QSize size(1000, 700);
    WriteBytes("e1.bmp", EncodeBmp({size.width(), size.height(), 8, 0, ramp}, valueAt));
    const QImage picture = render::LoadPicture("e1.bmp", kField);
    ASSERT_EQ(picture.size(), kField);
    const auto meanOf = [](QSize area, const std::function<QRgb(int, int)>& colourAt) {
        std::array<double, 3> sums{};
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const QRgb colour = colourAt(x, y);
                sums[0] += qRed(colour);
                sums[1] += qGreen(colour);
                sums[2] += qBlue(colour);
            }
        }
        for (double& dSum : sums) {
            dSum /= area.width() * area.height();
        }
        return sums;
    };
    const auto expected = meanOf(size, [&](int x, int y) { return ramp[valueAt(x, y)]; });
    const auto actual = meanOf(kField, [&](int x, int y) { return picture.pixel(x, y); });
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 0.1) << i;
    }
}

// Run-length data can claim the largest picture a header can hold in a few bytes; ending at
// once, it is all the palette's first colour, read as quickly as a small one.
TEST_F(BackgroundTest, LargestRunLengthPictureEndingAtOnce) {
    const QRgb grey = qRgb(90, 90, 90);
    for (const qint32 nHeight : {INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(nHeight);
        WriteBytes("e1.bmp",
                   BmpHeaders({INT32_MAX, nHeight, 8, 1, {grey}}, 2) + QByteArray("\x00\x01", 2));
        const QImage background = BackgroundOfStage(0);
        ASSERT_EQ(background.size(), kField);
        EXPECT_EQ(background.pixel(0, 0), grey);
        EXPECT_EQ(background.pixel(683, 440), grey);
    }
}

}  // namespace
