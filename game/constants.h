#pragma once

namespace game {

// The block table holds the largest stage.
constexpr int MAX_BLOCKS = 50;

// Question kinds, the nOp of a block.
constexpr int OP_ADD = 1;
constexpr int OP_SUB = 2;
constexpr int OP_DIV = 3;
constexpr int OP_MUL = 4;

// Messages the game posts to its main window.
constexpr unsigned WM_USER = 0x0400;
// The selected block's answer is complete: the receiver runs the check. wParam 0, lParam 0.
constexpr unsigned WM_GAME_CHECK = WM_USER + 1;
// A status change for the status line: wParam one of the codes below, lParam its value.
constexpr unsigned WM_GAME_STATUS = WM_USER + 2;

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

// The pause after a cleared stage, in milliseconds.
constexpr int kStageClearWait = 3000;

}  // namespace game
