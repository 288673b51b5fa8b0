#pragma once

namespace game {
class CGameField;
}  // namespace game

namespace fuzz {

class InputReader;

// Checks what must hold of the game after any operation: the paddle in the field, the ball on
// the 5-pixel grid, the selection -1 or a live block and only it with typed digits, at most 3
// of them, 10 to 50 blocks, level 1 to 4.
void CheckInvariants(const game::CGameField& game);

// One operation of play, as the input picks it: a key code of any value or one the game acts
// on, a paddle move by key or to a mouse position at any scale (0 too, as before the first
// paint), steps, a stage set up, or the selected block's answer typed, mostly right.
void Operate(game::CGameField& game, InputReader& input);

}  // namespace fuzz
