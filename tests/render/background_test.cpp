#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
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
        {
            auto lock = m_pGame->LockState();
            m_pGame->m_nStage = nStage;
        }
        m_pGame->LoadBackground();
        auto lock = m_pGame->LockState();
        return m_pGame->m_hBgBitmap;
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

// The file and info headers of a BMP of nBits per pixel, followed by room for a palette of
// nColours, for nPixelBytes of pixels after them coded as nCompression says (0 plain, 1
// run-length at 8 bits).
QByteArray BmpHeaders(qint32 nWidth, qint32 nHeight, int nBits, int nColours, qint64 nPixelBytes,
                      int nCompression = 0) {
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
    put32(18, nWidth);
    put32(22, nHeight);
    bytes[26] = 1;  // planes
    bytes[28] = static_cast<char>(nBits);
    put32(30, nCompression);
    put32(34, nCompression == 0 ? 0 : nPixelBytes);
    put32(46, nColours);
    return bytes;
}

// The headers of a 24-bit BMP that claims the given size and holds no pixels.
QByteArray BmpHeader(qint32 nWidth, qint32 nHeight) {
    return BmpHeaders(nWidth, nHeight, 24, 0, qint64{nWidth} * nHeight * 3);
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
        {"a pipe", [] { ASSERT_EQ(mkfifo("e1.bmp", 0600), 0); }},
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
        qint32 nWidth;
        qint32 nHeight;
        int nBits;
        int nPixelBytes;
        bool bTaken;
    };
    const std::vector<Row> rows = {
        {"2 x 2 at 24 bits, rows padded to 8 bytes", 2, 2, 24, 16, true},
        {"one byte short", 2, 2, 24, 15, false},
        {"top-down 2 x -2", 2, -2, 24, 16, true},
        {"largest sizes at 32 bits", INT32_MAX, INT32_MAX, 32, 0, false},
        {"largest sizes, top-down", INT32_MAX, INT32_MIN, 32, 0, false},
        {"largest sizes at 1 bit", INT32_MAX, INT32_MAX, 1, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        const QByteArray bytes =
            BmpHeaders(row.nWidth, row.nHeight, row.nBits, 0, row.nPixelBytes) +
            QByteArray(row.nPixelBytes, '\0');
        EXPECT_EQ(render::CheckBmpHeader(bytes, bytes.size()).has_value(), row.bTaken);
    }
}

// An 8-bit BMP of nWidth x 1 pixels with the given palette and pixel bytes.
QByteArray PalettedBmp(qint32 nWidth, const std::vector<QRgb>& palette, int nCompression,
                       const QByteArray& pixels) {
    QByteArray bytes =
        BmpHeaders(nWidth, 1, 8, static_cast<int>(palette.size()), pixels.size(), nCompression);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int nAt = 54 + 4 * static_cast<int>(i);
        bytes[nAt] = static_cast<char>(qBlue(palette[i]));
        bytes[nAt + 1] = static_cast<char>(qGreen(palette[i]));
        bytes[nAt + 2] = static_cast<char>(qRed(palette[i]));
    }
    return bytes + pixels;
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
        const QImage picture = render::LoadPicture("e1.bmp");
        ASSERT_FALSE(picture.isNull());
        for (int x = 0; x < picture.width(); ++x) {
            EXPECT_LT(picture.pixelIndex(x, 0), picture.colorCount()) << x;
        }
        const QImage background = BackgroundOfStage(0);
        ASSERT_EQ(background.size(), QSize(684, 441));
        EXPECT_EQ(background.pixel(0, 220), row.left);
        EXPECT_EQ(background.pixel(683, 220), row.right);
    }
}

}  // namespace
