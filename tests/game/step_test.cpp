#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <initializer_list>

#include "tests/support/game_fixture.h"

namespace {

using game::IDR_WAVE_HIT;
using game::IDR_WAVE_PADDLE;
using testing::ElementsAre;
using testing::IsEmpty;

struct Ball {
    int x;
    int y;
    int bRight;
    int bDown;
    bool operator==(const Ball&) const = default;
};

void PrintTo(const Ball& b, std::ostream* os) {
    *os << "(" << b.x << ", " << b.y << (b.bRight ? ", right" : ", left")
        << (b.bDown ? ", down)" : ", up)");
}

class StepTest : public test::GameFixture {
  protected:
    [[nodiscard]] Ball BallNow() const {
        return {m_pGame->m_nBallX, m_pGame->m_nBallY, m_pGame->m_bBallRight, m_pGame->m_bBallDown};
    }
    void SetPaddle(int x) { m_pGame->m_nPaddleX = x; }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            m_pGame->Step();
        }
    }
};

TEST_F(StepTest, FirstFramesOfANewGame) {
    MakeGame();
    SetupStage(0);
    for (int n = 1; n <= 47; ++n) {
        m_pGame->Step();
        ASSERT_EQ(BallNow(), (Ball{40 + 5 * n, 380 - 5 * n, 1, 0})) << "step " << n;
        ASSERT_EQ(m_pGame->m_nSelected, -1);
    }
    EXPECT_THAT(Cues(), IsEmpty());
    // Step 48: the ball's top edge meets the bottom of the first row at x = 280, the edge
    // that blocks 3 and 4 share; block 3 comes first in the table.
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{280, 140, 1, 1}));
    EXPECT_EQ(m_pGame->m_nSelected, 3);
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT));
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{285, 145, 1, 1}));
    EXPECT_EQ(m_pGame->m_nSelected, 3);
    // Past the paddle at 300 to 400 and down to the bottom, where the first stage bounces.
    Steps(47);
    EXPECT_EQ(BallNow(), (Ball{520, 380, 1, 1}));
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT));
    EXPECT_THAT(StatusMessages(), IsEmpty());
}

struct WallRow {
    const char* pszName;
    int nWidth;
    Ball start;
    Ball after;
};

TEST_F(StepTest, WallsTurnTheBall) {
    for (const WallRow& row : {
             WallRow{"left wall", 684, {5, 200, 0, 1}, {0, 205, 1, 1}},
             WallRow{"top wall", 684, {300, 5, 1, 0}, {305, 0, 1, 1}},
             WallRow{"right wall, 684 wide", 684, {660, 200, 1, 1}, {665, 205, 0, 1}},
             WallRow{"not yet, 684 wide", 684, {655, 200, 1, 1}, {660, 205, 1, 1}},
             WallRow{"right wall, 685 wide", 685, {660, 200, 1, 1}, {665, 205, 0, 1}},
             WallRow{"top-left corner", 684, {5, 5, 0, 0}, {0, 0, 1, 1}},
         }) {
        SCOPED_TRACE(row.pszName);
        MakeGame({row.nWidth, 441});
        SetupStage(0);
        PlaceBall(row.start.x, row.start.y, row.start.bRight, row.start.bDown);
        m_pGame->Step();
        EXPECT_EQ(BallNow(), row.after);
    }
}

TEST_F(StepTest, PaddleCatchesTheBallAtBothEnds) {
    MakeGame();
    SetupStage(0);
    for (const int x : {275, 280, 300, 400, 405}) {
        SCOPED_TRACE(x);
        PlaceBall(x - 5, 375, true, true);
        m_sound.Clear();
        m_pGame->Step();
        const bool bCaught = x >= 280 && x <= 400;
        EXPECT_EQ(BallNow().bDown, bCaught ? 0 : 1);
        EXPECT_EQ(Cues().size(), bCaught ? 1U : 0U);
    }
}

// After a bounce off the bottom with the paddle above it, the ball rises through the paddle's
// band and is sent up, with the cue again, in each of seven steps.
TEST_F(StepTest, BallRisingThroughThePaddleRestartsTheCueEachStep) {
    MakeGame();
    SetupStage(0);
    SetPaddle(300);
    PlaceBall(320, 415, true, false);
    Steps(10);
    EXPECT_EQ(Cues(), std::vector<int>(7, IDR_WAVE_PADDLE));
    EXPECT_EQ(BallNow().bDown, 0);
}

TEST_F(StepTest, PaddleMovingUnderAFallingBallSendsItUp) {
    MakeGame();
    SetupStage(0);
    SetPaddle(0);
    PlaceBall(200, 395, true, true);
    m_pGame->Step();
    EXPECT_EQ(BallNow().bDown, 1);
    SetPaddle(150);
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{210, 405, 1, 0}));
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_PADDLE));
}

TEST_F(StepTest, CornerEntries) {
    MakeGame();
    SetupStage(0);
    KeepOnly({1});
    // Right edge on the block's left line with the centre line above it: no test passes, the
    // ball crosses the corner and is caught only on the block's far line, going on down.
    PlaceBall(70, 95, true, true);
    Steps(2);
    EXPECT_EQ(BallNow(), (Ball{80, 105, 1, 1}));
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    Steps(6);
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{115, 140, 1, 1}));
    EXPECT_EQ(m_pGame->m_nSelected, 1);
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT));

    // Five pixels higher the bottom edge meets the top line in the same step: it turns up.
    SetupStage(0);
    KeepOnly({1});
    PlaceBall(70, 90, true, true);
    Steps(2);
    EXPECT_EQ(BallNow(), (Ball{80, 100, 1, 0}));
    EXPECT_EQ(m_pGame->m_nSelected, 1);
}

// A ball moving right meets the corner of a lone block: block 1, (100, 120) to (160, 140). m is
// the number of steps from the step in which the ball's leading horizontal edge lies on the
// block's near horizontal line to the step in which its right edge lies on the block's left line.
struct CornerRow {
    int m;
    int nHitStep;  // the step with the hit, counted from 1; 0 for none in 20 steps
    Ball after;    // the ball after that step
};

class CornerTest : public StepTest {
  protected:
    // Runs up to 20 steps and returns the first that selects a block, with the ball after it.
    std::pair<int, Ball> FirstHit() {
        for (int nStep = 1; nStep <= 20; ++nStep) {
            m_pGame->Step();
            if (m_pGame->m_nSelected != -1) {
                EXPECT_EQ(m_pGame->m_nSelected, 1);
                return {nStep, BallNow()};
            }
        }
        return {0, BallNow()};
    }
    // Starts the ball for each row 5m short of the block's left line, at height y moving right,
    // and checks the step of the first hit and the ball after it.
    void ExpectFirstHits(std::initializer_list<CornerRow> rows, int y, bool bDown) {
        for (const CornerRow& row : rows) {
            SCOPED_TRACE(row.m);
            SetupStage(0);
            KeepOnly({1});
            PlaceBall(75 - 5 * row.m, y, true, bDown);
            const auto [nStep, after] = FirstHit();
            EXPECT_EQ(nStep, row.nHitStep);
            EXPECT_EQ(after, row.after);
            EXPECT_EQ(Cues().size(), row.nHitStep > 0 ? 1U : 0U);
        }
    }
};

// Moving down towards the top-left corner: after the first step the bottom edge lies on the
// block's top line (y = 100) and the right edge 5m short of its left line.
TEST_F(CornerTest, MovingDownTowardsTheTopCorner) {
    MakeGame();
    ExpectFirstHits(
        {
            CornerRow{-1, 1, {85, 100, 1, 0}},  // the width meets the block's: bounce up
            CornerRow{0, 1, {80, 100, 1, 0}},
            CornerRow{1, 9, {115, 140, 1, 1}},  // through the corner, caught on the far line
            CornerRow{2, 3, {80, 110, 0, 1}},   // centre line on the top edge: bounce left
            CornerRow{3, 4, {80, 115, 0, 1}}, CornerRow{4, 5, {80, 120, 0, 1}},
            CornerRow{5, 6, {80, 125, 0, 1}},
            CornerRow{6, 7, {80, 130, 0, 1}},  // centre line on the bottom edge
            CornerRow{7, 9, {85, 140, 1, 1}},  // slides past, caught on the far line
            CornerRow{8, 9, {80, 140, 1, 1}},
            CornerRow{9, 0, {130, 195, 1, 1}},  // passes beside the block
        },
        95, true);
}

// The same mirrored: moving up towards the bottom-left corner, the top edge on the block's bottom
// line (y = 140) after the first step.
TEST_F(CornerTest, MovingUpTowardsTheBottomCorner) {
    MakeGame();
    ExpectFirstHits(
        {
            CornerRow{-1, 1, {85, 140, 1, 1}},  // bounce down
            CornerRow{0, 1, {80, 140, 1, 1}},
            CornerRow{1, 9, {115, 100, 1, 0}},  // through the corner, caught on the top line
            CornerRow{2, 3, {80, 130, 0, 0}},   // centre line on the bottom edge: bounce left
            CornerRow{3, 4, {80, 125, 0, 0}},
            CornerRow{4, 5, {80, 120, 0, 0}},
            CornerRow{5, 6, {80, 115, 0, 0}},
            CornerRow{6, 7, {80, 110, 0, 0}},  // centre line on the top edge
            CornerRow{7, 9, {85, 100, 1, 0}},  // slides past, caught on the far line
            CornerRow{8, 9, {80, 100, 1, 0}},
            CornerRow{9, 0, {130, 45, 1, 0}},
        },
        145, false);
}

// A ball moving left whose left edge reaches a block's right line bounces back to the right,
// from either side of the block's middle.
TEST_F(StepTest, HitOnABlocksRightSideTurnsTheBallRight) {
    MakeGame();
    for (const Ball& start : {Ball{165, 115, 0, 1}, Ball{165, 125, 0, 0}}) {
        SCOPED_TRACE(start.bDown ? "moving down" : "moving up");
        SetupStage(0);
        KeepOnly({1});
        PlaceBall(start.x, start.y, start.bRight, start.bDown);
        m_pGame->Step();
        EXPECT_EQ(BallNow(), (Ball{160, start.y + (start.bDown ? 5 : -5), 1, start.bDown}));
        EXPECT_EQ(m_pGame->m_nSelected, 1);
        EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT));
    }
}

// The ball's top edge on the bottom of block 0 and its right edge on the left side of block 10,
// below it: the block first in the table is hit, and the other is not tested.
TEST_F(StepTest, TwoBlocksTouchedAtOnceTheFirstInTheTableIsHit) {
    MakeGame();
    SetupStage(2);
    ASSERT_EQ(Block(10).nLeft, 40);
    ASSERT_EQ(Block(10).nTop, 145);
    PlaceBall(15, 145, true, false);
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{20, 140, 1, 1}));
    EXPECT_EQ(m_pGame->m_nSelected, 0);
}

TEST_F(StepTest, GapLeftByARemovedBlock) {
    MakeGame();
    SetupStage(2);
    ASSERT_EQ(m_pGame->m_nBlockCount, 20);
    Block(13).bAlive = 0;
    m_pGame->m_nSelected = 14;
    Block(14).nEntered = 1;
    PlaceBall(205, 200, true, false);
    Steps(11);
    EXPECT_EQ(BallNow(), (Ball{260, 145, 0, 0}));
    EXPECT_EQ(m_pGame->m_nSelected, 14);
    EXPECT_EQ(Block(14).nEntered, 0);
    Block(14).nEntered = 2;
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{255, 140, 0, 1}));
    EXPECT_EQ(m_pGame->m_nSelected, 3);
    EXPECT_EQ(Block(14).nEntered, 0);
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT, IDR_WAVE_HIT));
}

TEST_F(StepTest, SecondHitOnTheSelectedBlockEmptiesItsEntry) {
    MakeGame();
    SetupStage(0);
    KeepOnly({1});
    PlaceBall(75, 95, true, true);  // bottom edge meets block 1's top in the next step
    m_pGame->m_nSelected = 1;
    Block(1).nEntered = 1;
    m_pGame->Step();
    EXPECT_EQ(m_pGame->m_nSelected, 1);
    EXPECT_EQ(Block(1).nEntered, 0);
    EXPECT_THAT(Cues(), ElementsAre(IDR_WAVE_HIT));
}

TEST_F(StepTest, RemovedBlockIsEmptySpace) {
    MakeGame();
    SetupStage(0);
    KeepOnly({0});
    PlaceBall(100, 200, true, false);  // rises through where blocks 1 and 2 stood
    Steps(30);
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    EXPECT_EQ(BallNow(), (Ball{250, 50, 1, 0}));
}

TEST_F(StepTest, LostBallBouncesInTheFirstTwoStages) {
    MakeGame();
    for (const int nStage : {0, 1}) {
        SetupStage(nStage);
        PlaceBall(500, 420, true, true);
        m_pGame->Step();
        EXPECT_EQ(BallNow(), (Ball{505, 420, 1, 0}));
        EXPECT_EQ(m_pGame->m_nStage, nStage);
        EXPECT_THAT(Cues(), IsEmpty());
        EXPECT_THAT(StatusMessages(), IsEmpty());
    }
}

// The ball is lost only once its bottom edge is past the field's: in a field whose height is on
// the ball's 5-pixel grid, an edge on the bottom line is still in.
TEST_F(StepTest, BallOnTheBottomLineIsNotLost) {
    MakeGame({684, 440});
    SetupStage(0);
    PlaceBall(500, 415, true, true);
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{505, 420, 1, 1}));
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{510, 420, 1, 0}));
}

TEST_F(StepTest, LostBallRestartsTheStageFromTheThird) {
    MakeGame();
    SetupStage(2);
    KeepOnly({});  // even with no block left: a lost ball restarts, it does not clear
    m_pGame->m_nSelected = 4;
    PlaceBall(500, 420, true, true);
    m_pGame->Step();
    EXPECT_EQ(BallNow(), (Ball{40, 380, 1, 0}));
    EXPECT_EQ(m_pGame->m_nStage, 2);
    EXPECT_EQ(m_pGame->m_nSelected, -1);
    EXPECT_EQ(m_pGame->m_nBlockCount, 20);
    EXPECT_EQ(Block(19).bAlive, 1);
    EXPECT_THAT(StatusMessages(), ElementsAre(test::Status(game::STATUS_STAGE, 3),
                                              test::Status(game::STATUS_LEVEL, 1)));
    EXPECT_EQ(m_pGame->m_bStageCleared, 0);
}

// The step that finds no block left marks the stage cleared and changes nothing else; the next
// stage comes with StartNextStage.
TEST_F(StepTest, ClearedStageThenTheNext) {
    MakeGame();
    SetupStage(0);
    KeepOnly({});
    PlaceBall(500, 420, true, true);  // lost in the same step: the first stage bounces first
    m_pGame->Step();
    EXPECT_EQ(m_pGame->m_bStageCleared, 0);
    m_pGame->Step();
    EXPECT_EQ(m_pGame->m_bStageCleared, 1);
    EXPECT_EQ(m_pGame->m_nStage, 0);
    EXPECT_EQ(BallNow(), (Ball{510, 415, 1, 0}));
    EXPECT_THAT(StatusMessages(), IsEmpty());
    m_pGame->StartNextStage();
    EXPECT_EQ(m_pGame->m_bStageCleared, 0);
    EXPECT_EQ(m_pGame->m_nStage, 1);
    EXPECT_EQ(BallNow(), (Ball{40, 380, 1, 0}));
    EXPECT_EQ(m_pGame->m_nBlockCount, 10);
    EXPECT_EQ(Block(0).bAlive, 1);
    EXPECT_THAT(StatusMessages(), ElementsAre(test::Status(game::STATUS_STAGE, 2),
                                              test::Status(game::STATUS_LEVEL, 1)));
    EXPECT_EQ(m_pGame->m_bRunning, 1);
}

// Stage pictures are looked for in the current directory: an empty one gives the gradients.
class StageBackgroundTest : public StepTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_strPrevious = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        MakeGame();
    }
    void TearDown() override { QDir::setCurrent(m_strPrevious); }

    QTemporaryDir m_dir;
    QString m_strPrevious;
};

TEST_F(StageBackgroundTest, AClearedStageShowsTheBackgroundOfTheNext) {
    m_pGame->InitSurface();
    EXPECT_EQ(FieldBackground().pixel(0, 0), qRgb(200, 255, 200));  // the first stage's green
    KeepOnly({});
    m_pGame->Step();
    m_pGame->StartNextStage();
    ASSERT_EQ(m_pGame->m_nStage, 1);
    EXPECT_EQ(FieldBackground().pixel(0, 0), qRgb(200, 200, 255));  // the second stage's blue
    EXPECT_EQ(FieldBackground().pixel(683, 440), qRgb(100, 100, 255));
}

TEST_F(StageBackgroundTest, ARestartedStageKeepsItsBackground) {
    SetupStage(2);
    QImage shown(684, 441, QImage::Format_RGB32);
    shown.fill(Qt::magenta);
    m_pGame->m_hBgBitmap = shown;
    PlaceBall(500, 420, true, true);
    m_pGame->Step();
    ASSERT_EQ(BallNow(), (Ball{40, 380, 1, 0}));  // the stage started again
    EXPECT_EQ(FieldBackground(), shown);
}

}  // namespace
