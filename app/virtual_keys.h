#pragma once

class QKeyEvent;

namespace app {

// The virtual-key code the game takes for a key event, as Windows would report the key with
// WM_KEYDOWN, or 0 for a key Windows has no code for. Shift, Ctrl and Alt give their codes for
// either hand. The numeric keypad gives its digits and signs with NumLock on, and the codes of
// the keys it stands for with NumLock off: keypad 5 is Clear. For the keys that type characters
// see CharacterKeyOf.
unsigned VirtualKeyOf(const QKeyEvent& event);

// The same, told whether the platform's native scan codes are the keys' places.
unsigned VirtualKeyOf(const QKeyEvent& event, bool bScanCodesArePlaces);

}  // namespace app
