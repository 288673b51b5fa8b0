#pragma once

#include <QtGlobal>

namespace app {

// The virtual-key code of a key that types a character, given its Qt key (for such a key, the
// character in upper case) and its native scan code; 0 for a key without one. Windows names the
// digits and the punctuation keys after the US keyboard's places: VK_OEM_1 is the key where the
// US keyboard has ";:", whatever a layout prints on it, and the digit row gives 48 to 57 on
// every layout. Where the scan codes are places, as X11 and Wayland number them, the key is
// placed; elsewhere its character stands in for its place. Letters follow the layout, as they
// do on Windows.
unsigned CharacterKeyOf(int nQtKey, quint32 nScanCode, bool bScanCodesArePlaces);

}  // namespace app
