#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/random.h"
#include "render/frame_stretcher.h"
#include "tests/support/game_fixture.h"
#include "tests/support/headless_player.h"

namespace {

constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

class PaintTest : public test::GameFixture {
  protected:
    void SetUp() override {
        MakeGame();
        m_pGame->InitSurface();
        m_pGame->PrepareDrawing();
        ForgetOutput();
    }
    QImage Paint(QSize size) {
        m_pWindow->SetClientSize({size.width(), size.height()});
        QImage target(size, QImage::Format_RGB32);
        target.fill(Qt::magenta);
        QPainter painter(&target);
        m_pGame->PaintTo(painter);
        return target;
    }
    QImage Composed() {
        QImage frame(684, 441, QImage::Format_RGB32);
        QPainter painter(&frame);
        m_pGame->RenderFrame(painter);
        return frame;
    }
    int Checks() {
        int n = 0;
        for (const auto& message : m_pWindow->TakeMessages()) {
            n += message.nMsg == game::WM_GAME_CHECK ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PaintTest, LogicalSizeIsAOneToOneCopy) {
    const QImage shown = Paint({684, 441});
    EXPECT_EQ(m_pGame->m_dScaleX, 1.0);
    EXPECT_EQ(m_pGame->m_dScaleY, 1.0);
    EXPECT_EQ(shown, Composed());
}

TEST_F(PaintTest, TwiceTheSizeShowsEverythingTwiceAsLarge) {
    const QImage shown = Paint({1368, 882});
    EXPECT_EQ(m_pGame->m_dScaleX, 2.0);
    EXPECT_EQ(m_pGame->m_dScaleY, 2.0);
    // Block 0's inside, (41, 121) to (98, 138), lands at (82, 242) to (197, 277).
    for (const QPoint p : {QPoint(84, 244), QPoint(195, 275), QPoint(140, 260)}) {
        EXPECT_EQ(shown.pixel(p), kYellow) << p.x() << "," << p.y();
    }
    EXPECT_EQ(shown.pixel(700, 810), kBlue);  // the paddle's inside, (350, 405) in the field
    // The whole window is covered.
    for (const QPoint p : {QPoint(0, 0), QPoint(1367, 0), QPoint(0, 881), QPoint(1367, 881)}) {
        EXPECT_NE(shown.pixel(p), QColor(Qt::magenta).rgb());
    }
}

TEST_F(PaintTest, AnySizeIsCoveredWhole) {
    for (const QSize size : {QSize(1, 1), QSize(300, 700), QSize(1920, 1080), QSize(685, 441)}) {
        SCOPED_TRACE(size.width());
        const QImage shown = Paint(size);
        EXPECT_DOUBLE_EQ(m_pGame->m_dScaleX, size.width() / 684.0);
        EXPECT_DOUBLE_EQ(m_pGame->m_dScaleY, size.height() / 441.0);
        for (int y = 0; y < size.height(); y += std::max(1, size.height() / 20)) {
            for (int x = 0; x < size.width(); x += std::max(1, size.width() / 20)) {
                ASSERT_NE(shown.pixel(x, y), QColor(Qt::magenta).rgb()) << x << "," << y;
            }
        }
    }
}

TEST_F(PaintTest, CheckIsAskedAfterThePaintThatShowsTheLastDigit) {
    Paint({684, 441});
    EXPECT_EQ(Checks(), 0);
    m_pGame->m_nSelected = 3;
    Block(3).nAnswer = 12;
    Block(3).nDigits = 2;
    Paint({684, 441});
    EXPECT_EQ(Checks(), 0);
    m_pGame->OnKey('1');
    Paint({684, 441});
    EXPECT_EQ(Checks(), 0);
    m_pGame->OnKey('2');
    EXPECT_EQ(Checks(), 0);
    Paint({684, 441});
    EXPECT_EQ(Checks(), 1);
    m_pGame->OnKey('3');  // overfull: no check
    Paint({684, 441});
    EXPECT_EQ(Checks(), 0);
}

TEST_F(PaintTest, NoCheckIsAskedOfAWindowThatIsGone) {
    m_pGame->m_nSelected = 3;
    Block(3).nAnswer = 7;
    Block(3).nDigits = 1;
    m_pGame->OnKey('7');
    m_pWindow->Destroy();
    Paint({684, 441});
    EXPECT_EQ(Checks(), 0);
}

TEST_F(PaintTest, NoSurfaceNoPaint) {
    m_pGame->ReleaseSurface();
    const QImage shown = Paint({684, 441});
    EXPECT_EQ(shown.pixel(10, 10), QColor(Qt::magenta).rgb());
    EXPECT_EQ(m_pGame->m_bRunning, 0);
}

// Frames are redrawn only where they changed; over a game with hits, answers, a new stage and
// the paddle on the move, each one must still equal a frame drawn whole.
TEST_F(PaintTest, RedrawingWhatChangedGivesTheWholeFrame) {
    platform::SeedRandom(11);
    test::HeadlessPlayer player(*m_pGame, {.nWrongEvery = 3});
    int nCompared = 0;
    while (m_pGame->m_nStage < 1 && player.Frames() < 20000) {
        player.Frame([&] {
            m_pGame->PrepareFrame(1.0);
            if (player.Frames() % 5 == 0) {
                ASSERT_EQ(m_pGame->m_hBackBitmap, Composed()) << "frame " << player.Frames();
                ++nCompared;
            }
        });
    }
    EXPECT_EQ(m_pGame->m_nStage, 1);
    m_pGame->PrepareFrame(1.0);
    EXPECT_EQ(m_pGame->m_hBackBitmap, Composed());
    EXPECT_GT(nCompared, 50);
}

// A window taken to the field's size shows the frames as composed, past the stretcher; taken back
// to a larger size, it shows the frame of now, not what the stretcher last made of an older one.
TEST_F(PaintTest, BackFromTheFieldsSizeTheWindowShowsTheFrameOfNow) {
    PlaceBall(100, 300, true, false);
    Paint({1368, 882});
    PlaceBall(400, 200, true, false);
    Paint({684, 441});
    const QImage shown = Paint({1368, 882});
    render::FrameStretcher fresh;
    fresh.Update(Composed(), {1368, 882});
    EXPECT_EQ(shown, fresh.Stretched());
}

// On a screen of twice the density the frame is stretched to the screen's own pixels and
// copied pixel for pixel: the same picture as a window of twice the size.
TEST_F(PaintTest, HighDensityScreensGetTheFrameInTheirOwnPixels) {
    const QImage twice = Paint({1368, 882});
    m_pWindow->SetClientSize({684, 441});
    QImage target(1368, 882, QImage::Format_RGB32);
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::magenta);
    {
        QPainter painter(&target);
        m_pGame->PaintTo(painter);
    }
    EXPECT_EQ(m_pGame->m_dScaleX, 1.0);
    target.setDevicePixelRatio(1.0);
    EXPECT_EQ(target, twice);
}

}  // namespace
