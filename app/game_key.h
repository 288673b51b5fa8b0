#pragma once

class QKeyEvent;

namespace app {

// What a key press means to the game, whichever of its windows it was typed into.
enum class GameAction {
    None,       // not the game's: Tab, a key without a code
    Chord,      // a key the game takes, with Ctrl or Alt: it does nothing
    Digit,      // a digit of either keyboard
    Check,      // Enter, the numeric keypad's separator
    Clear,      // BackSpace, the numeric keypad's minus
    Pause,      // the Pause key
    Steer,      // Left, Right, A, D: held, and polled by the game loop
    Quit,       // Escape: the quit question
    About,      // F1
    ReadAloud,  // F2: the status line and the question read out
    Other,      // any other plain key, told to the game, which has no use for it
};

struct GameKey {
    GameAction action = GameAction::None;
    // The key's virtual-key code, as Windows would report it: what the game takes, what the
    // table of held keys is kept by, and what the key-down line prints.
    unsigned nCode = 0;
};

// The one place where a key event becomes a game action. A chord with Ctrl or Alt types
// nothing, as the game only takes plain presses; it still steers, as the steering keys are
// held keys, and Escape, F1 and F2 keep their meanings with any modifier. Shift makes no chord:
// some layouts type their digits with it.
GameKey GameKeyOf(const QKeyEvent& event);

}  // namespace app
