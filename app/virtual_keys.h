#pragma once

class QKeyEvent;

namespace app {

// The virtual-key code the game takes for a key event, or 0 for a key it has no code for.
// Digits of the main keyboard are 48 to 57 by their place on the keyboard, whatever the
// layout prints on them; the numeric keypad's digits are 96 to 105 and its minus 109; letters
// follow the layout, as they do on the desktop the codes come from.
unsigned VirtualKeyOf(const QKeyEvent& event);

}  // namespace app
