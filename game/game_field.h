#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>

#include "game/block_info.h"
#include "game/constants.h"
#include "game/sound_player.h"
#include "platform/window.h"

class QPainter;

namespace game {

// The whole state of one game: field, ball, paddle, blocks with their questions and typed
// answers, stage and level, and the surfaces the field is drawn on. Everything runs on the
// window thread: the game loop's passes, painting, and mouse and keyboard input take turns.
class CGameField {
  public:
    explicit CGameField(platform::WindowHandle hWnd);
    CGameField(const CGameField&) = delete;
    CGameField& operator=(const CGameField&) = delete;
    ~CGameField() = default;

    // Life cycle.
    void StopAndFreeBlocks();
    void ReleaseResources();

    // Stage set-up: level, block layout, questions, ball back at its start.
    void SetupStage();
    // One frame of ball motion, collisions and lost ball. A step that finds no block left
    // marks the stage cleared and leaves the rest to StartNextStage, which the game loop calls
    // once the stage-clear wait is over.
    void Step();
    // The next stage: its number, its background and its set-up.
    void StartNextStage();

    // Input.
    void MovePaddleByKey(int nKey);
    void MovePaddleToMouse(int x, int y);
    void OnKey(unsigned nChar);

    // Drawing. InitSurface makes the surfaces, draws the first background and sets up the
    // first stage; PaintTo shows the frame PrepareFrame made, or makes one, stretched over the
    // painter's whole target.
    void InitSurface();
    // Works out ahead what later frames draw from and the first frame can draw without, so that
    // it does not wait for them: the question font's size and the ball's blends. Window thread,
    // after InitSurface; drawing works them out itself where this has not run.
    void PrepareDrawing();
    void LoadBackground();
    void RenderFrame(QPainter& painter);
    // Composes the frame for the window's client area and brings its stretched copy up to
    // date; returns the area of the client area that changed, so that the window can ask to
    // repaint just that. The next PaintTo shows this frame instead of composing another.
    QRegion PrepareFrame(qreal dRatio);
    void PaintTo(QPainter& painter);
    // The question line as the last frame made draws it; empty while no block is selected.
    [[nodiscard]] const QString& ShownQuestion() const;
    // The block whose question that is, or -1.
    [[nodiscard]] int ShownSelection() const;
    void ReleaseSurface();

    const platform::WindowHandle m_hWnd;
    const int m_nWidth;  // the field's logical size: the window's client size at construction
    const int m_nHeight;

    int m_bRunning = 0;  // the game loop keeps running while set
    // Set by the step that found no block left, until the next stage is set up.
    int m_bStageCleared = 0;

    int m_nBlockCount = 40;  // blocks of this stage, 0 to MAX_BLOCKS
    // MAX_BLOCKS records, allocated once; null once freed.
    std::unique_ptr<BlockInfo[]> m_pBlocks;  // NOLINT(*-avoid-c-arrays)
    int m_nPaddleX = 300;                    // 0 <= m_nPaddleX <= m_nWidth - kPaddleWidth
    int m_nPaddleY = 400;
    int m_bBallRight = 1;
    int m_bBallDown = 0;
    int m_nBallX = kBallStartX;  // ball edges are multiples of 5, like every block edge
    int m_nBallY = kBallStartY;
    CSoundPlayer* m_pSound = nullptr;
    int m_nSelected = -1;    // the selected block, or -1
    int m_nStage = 0;        // 0 for the first stage; only grows
    int m_nLevel = 1;        // question level 1 to 4
    double m_dScaleX = 0.0;  // client width / m_nWidth at the last paint; 0 before it
    double m_dScaleY = 0.0;
    QBrush m_hBrushBlock;
    QBrush m_hBrushRed;
    QBrush m_hBrushPaddle;
    QFont m_hFont;
    // The stage background: m_nWidth x m_nHeight, or a gradient's single column, each of its
    // rows one colour across the field.
    QImage m_hBgBitmap;
    std::uint64_t m_nBackgroundSerial = 0;  // counts the backgrounds swapped in

    // The back buffer every frame is composed in, m_nWidth x m_nHeight.
    QImage m_hBackBitmap;

  private:
    // The rest of what the window thread keeps from frame to frame: what the back buffer shows,
    // the frame prepared for the next paint and its stretched copy, and the ball as it is drawn.
    // Made with the surfaces and freed with them; defined with the drawing code.
    struct FrameState;
    struct FrameStateDeleter {
        void operator()(FrameState* pFrame) const;
    };
    std::unique_ptr<FrameState, FrameStateDeleter> m_pFrame;

    // Whether the frame prepared for a target of that density is shown as composed, unstretched.
    [[nodiscard]] bool ShownAsComposed(qreal dRatio) const;
    // Draws the frame, or where pArea is given, what of it lies in that area, to which the
    // painter is clipped. Returns whether the frame shows a complete answer to the selected
    // question.
    bool DrawFrame(QPainter& painter, const QRegion* pArea);
    // Redraws in the back buffer what changed since it was last drawn; returns that area.
    QRegion Recompose();
    void DrawBackground(QPainter& painter) const;
    void DrawPaddle(QPainter& painter, const QRegion* pArea) const;
    void DrawBlocks(QPainter& painter, const QRegion* pArea) const;
    void DrawBall(QPainter& painter) const;
    bool DrawQuestion(QPainter& painter, const QRegion* pArea) const;
    void CheckAnswer();
    // Posted to the window while it exists.
    void NotifyStage(int nStage);
    void NotifyLevel(int nLevel);
    void NotifyCorrect();
    void NotifyWrong();
    void NotifyStatus(int nCode, int nValue);
    // The selected block, or null when none is selected or the table is gone.
    [[nodiscard]] BlockInfo* SelectedBlock() const;
};

}  // namespace game
