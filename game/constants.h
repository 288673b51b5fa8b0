#pragma once

namespace game {

// The block table holds the largest stage.
constexpr int MAX_BLOCKS = 50;

// Question kinds, the nOp of a block.
constexpr int OP_ADD = 1;
constexpr int OP_SUB = 2;
constexpr int OP_DIV = 3;
constexpr int OP_MUL = 4;

// Messages the game posts to its main window, numbered from the first a window may give its
// own (Windows' WM_USER).
constexpr unsigned kWmUser = 0x0400;
// The selected block's answer is complete: the receiver runs the check. wParam 0, lParam 0.
constexpr unsigned WM_GAME_CHECK = kWmUser + 1;
// A status change for the status line: wParam one of the codes below, lParam its value.
constexpr unsigned WM_GAME_STATUS = kWmUser + 2;

constexpr int STATUS_STAGE = 0;    // lParam: the stage number shown, 1 for the first stage
constexpr int STATUS_LEVEL = 1;    // lParam: the question level, 1 to 4
constexpr int STATUS_CORRECT = 2;  // one more right answer
constexpr int STATUS_WRONG = 3;    // one more wrong answer

// Field geometry, in logical field pixels.
constexpr int kBallSize = 20;
constexpr int kBallSpeed = 5;
constexpr int kPaddleWidth = 100;
constexpr int kPaddleHeight = 10;
constexpr int kBlockWidth = 60;
constexpr int kBlockHeight = 20;
constexpr int kPaddleStep = 10;  // one press of a paddle key

// A stage's blocks fill rows left to right from (kStageLeft, kStageTop), kStageRowPitch apart;
// a row ends where the next block would start right of m_nWidth - kStageRightMargin.
constexpr int kStageLeft = 40;
constexpr int kStageTop = 120;
constexpr int kStageRightMargin = 100;
constexpr int kStageRowPitch = 25;

// The ball's top left corner at the start of every stage.
constexpr int kBallStartX = 40;
constexpr int kBallStartY = 380;

// The top left corner of the question line's text.
constexpr int kQuestionX = 180;
constexpr int kQuestionY = 25;

// The pause after a cleared stage, in milliseconds.
constexpr int kStageClearWait = 3000;

}  // namespace game
