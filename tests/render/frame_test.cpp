#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include "render/installed_family.h"
#include "render/question.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

class FrameTest : public test::GameFixture {
  protected:
    void SetUp() override {
        MakeGame();
        m_pGame->InitSurface();
        ForgetOutput();
    }
    QImage Render() {
        QImage frame(684, 441, QImage::Format_RGB32);
        QPainter painter(&frame);
        m_pGame->RenderFrame(painter);
        return frame;
    }
    void Select(int i) { m_pGame->m_nSelected = i; }
    [[nodiscard]] QFont QuestionFont() const { return render::FittedFont(m_pGame->m_hFont); }
    // Pure red pixels in the question line's band.
    static int RedInQuestionBand(const QImage& frame) {
        int nRed = 0;
        for (int y = 25; y < 90; ++y) {
            for (int x = 180; x < 684; ++x) {
                nRed += frame.pixel(x, y) == kRed ? 1 : 0;
            }
        }
        return nRed;
    }
};

TEST_F(FrameTest, BlocksPaddleAndBall) {
    PlaceBall(100, 300, true, false);
    Block(2).bAlive = 0;
    Select(3);
    const QImage frame = Render();
    const QImage background = FieldBackground();
    // Block 0 spans (40, 120) to (100, 140): black outline, yellow inside.
    EXPECT_EQ(frame.pixel(40, 120), kBlack);
    EXPECT_EQ(frame.pixel(99, 139), kBlack);
    EXPECT_EQ(frame.pixel(41, 121), kYellow);
    EXPECT_EQ(frame.pixel(98, 138), kYellow);
    EXPECT_EQ(frame.pixel(100, 121), kBlack);  // block 1's left edge
    EXPECT_EQ(frame.pixel(70, 141), background.pixel(70, 141));
    // A removed block leaves the background; the selected one is red.
    EXPECT_EQ(frame.pixel(190, 130), background.pixel(190, 130));
    EXPECT_EQ(frame.pixel(250, 130), kRed);
    // Paddle at (300, 400) to (400, 410).
    EXPECT_EQ(frame.pixel(300, 400), kBlack);
    EXPECT_EQ(frame.pixel(350, 405), kBlue);
    EXPECT_EQ(frame.pixel(399, 409), kBlack);
    EXPECT_EQ(frame.pixel(350, 411), background.pixel(350, 411));
    // Ball: a red disc in (100, 300) to (120, 320), its corners the background.
    EXPECT_EQ(frame.pixel(110, 310), kRed);
    EXPECT_EQ(frame.pixel(100, 300), background.pixel(100, 300));
    EXPECT_EQ(frame.pixel(119, 319), background.pixel(119, 319));
    EXPECT_NE(frame.pixel(110, 300), background.pixel(110, 300));  // outline at the top
}

TEST_F(FrameTest, BallIsDrawnOverABlock) {
    PlaceBall(50, 115, true, false);
    const QImage frame = Render();
    EXPECT_EQ(frame.pixel(60, 125), kRed);  // inside block 0, which is yellow
}

TEST_F(FrameTest, QuestionLineOnlyWithASelection) {
    EXPECT_EQ(RedInQuestionBand(Render()), 0);
    Select(3);
    const QImage frame = Render();
    EXPECT_GT(RedInQuestionBand(frame), 300);
    // The text starts at (180, 25): nothing red left of it or above it.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 180; ++x) {
            ASSERT_NE(frame.pixel(x, y), kRed) << x << "," << y;
        }
    }
    for (int y = 0; y < 25; ++y) {
        for (int x = 180; x < 684; ++x) {
            ASSERT_NE(frame.pixel(x, y), kRed) << x << "," << y;
        }
    }
}

// The first frame draws without what PrepareDrawing works out ahead, and looks the same.
TEST_F(FrameTest, PreparedDrawingLooksTheSame) {
    Select(3);
    for (const QPoint ball : {QPoint(100, 300), QPoint(0, 0), QPoint(670, 430)}) {
        PlaceBall(ball.x(), ball.y(), true, false);
        const QImage before = Render();
        m_pGame->PrepareDrawing();
        EXPECT_EQ(Render(), before) << ball.x() << "," << ball.y();
    }
}

TEST_F(FrameTest, QuestionLineStandsInItsSixtyPixelCell) {
    EXPECT_EQ(QFontMetrics(QuestionFont()).height(), 60);
    Select(3);
    const QImage frame = Render();
    int nTop = frame.height();
    int nBottom = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 180; x < 684; ++x) {
            if (frame.pixel(x, y) == kRed) {
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
        }
    }
    EXPECT_GE(nTop, 25);
    EXPECT_LT(nBottom, 25 + 60);
    EXPECT_GT(nBottom - nTop, 30);
}

// An extra-bold Gothic that has the Japanese the operators are written in, with a fixed pitch:
// every half-width character of the line is as wide as the others, and the full-width operators
// twice as wide, so that the line does not shift as digits are typed.
TEST_F(FrameTest, QuestionFontIsAnExtraBoldFixedPitchJapaneseGothic) {
    const QFontInfo info(QuestionFont());
    EXPECT_EQ(info.weight(), QFont::ExtraBold);
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::Japanese).contains(info.family()))
        << info.family().toStdString();
    const QFontMetrics metrics(m_pGame->m_hFont);
    const int nHalf = metrics.horizontalAdvance(QStringLiteral("0"));
    for (const QChar c : QStringLiteral("123456789 =")) {
        EXPECT_EQ(metrics.horizontalAdvance(c), nHalf) << int{c.unicode()};
    }
    for (const QChar c : QStringLiteral("＋－÷×")) {
        EXPECT_EQ(metrics.horizontalAdvance(c), 2 * nHalf) << int{c.unicode()};
    }
}

// Where none of the families is installed, the font is still one of fixed pitch.
TEST(QuestionFontTest, WithoutItsFamiliesIsStillOfFixedPitch) {
    const QFont font =
        render::FittedFont(render::QuestionFont(60, {QStringLiteral("No Such Family")}));
    EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
}

// A font asks for the first of its families that the system has, alone, or for all of them where
// the system has none.
TEST(InstalledFamilyTest, TheFirstInstalledFamilyAloneOrTheWholeList) {
    const struct {
        QStringList asked;
        QStringList expected;
    } cases[] = {
        {{"IPAGothic", "IPAPGothic"}, {"IPAGothic"}},
        {{"No Such Family", "IPAPGothic", "IPAGothic"}, {"IPAPGothic"}},
        {{"No Such Family", "ipagothic"}, {"ipagothic"}},
        {{"No Such Family", "Nor This One"}, {"No Such Family", "Nor This One"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render::FirstInstalledFamily(c.asked), c.expected)
            << c.asked.join(", ").toStdString();
    }
}

// The line stands where text whose cell starts at (180, 25) stands, whatever the font's ascent.
TEST_F(FrameTest, QuestionLineCellStartsAt180By25) {
    Select(3);
    const QImage frame = Render();
    QImage expected = frame;
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, FieldBackground());
        painter.setFont(QuestionFont());
        painter.setPen(QColor(kRed));
        painter.drawText(QRect(180, 25, 684 - 180, 100), Qt::AlignLeft | Qt::AlignTop,
                         render::QuestionLine(Block(3)));
    }
    int nRed = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 684; ++x) {
            const bool bRed = expected.pixel(x, y) == kRed;
            ASSERT_EQ(frame.pixel(x, y) == kRed, bRed) << x << "," << y;
            nRed += bRed ? 1 : 0;
        }
    }
    EXPECT_GT(nRed, 300);
}

// Fonts differ in how much taller their cell is than their em, and their rounded cells may skip
// a height.
TEST(QuestionFontTest, TheCellIsTheLargestThatFitsTheHeightInAnyFamily) {
    for (const char* pszFamily :
         {"IPAGothic", "DejaVu Sans Mono", "DejaVu Serif", "Nimbus Roman"}) {
        for (const int nCell : {60, 20, 97}) {
            const QFont font =
                render::FittedFont(render::QuestionFont(nCell, {QString::fromLatin1(pszFamily)}));
            EXPECT_LE(QFontMetrics(font).height(), nCell) << pszFamily << " " << nCell;
            EXPECT_GE(QFontMetrics(font).height(), nCell - 1) << pszFamily << " " << nCell;
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            EXPECT_GT(QFontMetrics(larger).height(), nCell) << pszFamily << " " << nCell;
        }
    }
}

// Every pixel of the line stays the line's red where the ball lies under it, the ball's black
// outline included.
TEST_F(FrameTest, QuestionLineCoversTheBall) {
    Block(3).nOp = game::OP_MUL;
    Block(3).nOperand1 = 88;
    Block(3).nOperand2 = 88;
    Select(3);
    PlaceBall(600, 300, true, false);
    const QImage line = Render();
    int nCovered = 0;  // pixels of the line over the ball's outline
    for (int x = 180; x < 320; x += 10) {
        for (int y = 25; y < 70; y += 10) {
            PlaceBall(x, y, true, false);
            Select(-1);
            const QImage ball = Render();
            Select(3);
            const QImage both = Render();
            for (int dy = 0; dy < 20; ++dy) {
                for (int dx = 0; dx < 20; ++dx) {
                    if (line.pixel(x + dx, y + dy) == kRed) {
                        ASSERT_EQ(both.pixel(x + dx, y + dy), kRed) << x + dx << "," << y + dy;
                        const QRgb under = ball.pixel(x + dx, y + dy);
                        nCovered += under != kRed && qGray(under) < 150 ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(nCovered, 100);
}

TEST(QuestionLineTest, FormatsWithTheTypedDigits) {
    game::BlockInfo block;
    block.nOp = game::OP_ADD;
    block.nOperand1 = 7;
    block.nOperand2 = 5;
    block.anDigit = {1, 2, 3};
    const std::vector<QString> lines = {"7 ＋ 5 = ", "7 ＋ 5 = 1", "7 ＋ 5 = 12", "7 ＋ 5 = 123"};
    for (int n = 0; n <= 3; ++n) {
        block.nEntered = n;
        EXPECT_EQ(render::QuestionLine(block), lines[static_cast<std::size_t>(n)]);
    }
    block.nOp = game::OP_SUB;
    block.nOperand1 = 298;
    block.nOperand2 = 99;
    block.nEntered = 0;
    EXPECT_EQ(render::QuestionLine(block), QStringLiteral("298 － 99 = "));
    EXPECT_EQ(render::OperatorSymbol(game::OP_DIV), QStringLiteral("÷"));
    EXPECT_EQ(render::OperatorSymbol(game::OP_MUL), QStringLiteral("×"));
}

}  // namespace
