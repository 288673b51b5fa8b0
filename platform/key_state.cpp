/*
 * Keeps one flag per key code, ignoring codes out of range on both reads and writes.
 */
#include "platform/key_state.h"

namespace platform {

bool KeyStateTable::IsKeyDown(int nVirtualKey) const {
    // Checked before the cast, which would turn -1 into a huge index.
    if (nVirtualKey < 0 || nVirtualKey >= kKeyCount) {
        return false;
    }
    return m_abDown[static_cast<std::size_t>(nVirtualKey)];
}

void KeyStateTable::SetKeyDown(int nVirtualKey, bool bDown) {
    if (nVirtualKey < 0 || nVirtualKey >= kKeyCount) {
        return;
    }
    m_abDown[static_cast<std::size_t>(nVirtualKey)] = bDown;
}

void KeyStateTable::ReleaseAll() {
    m_abDown.fill(false);
}

KeyStateTable& KeyState() {
    // Built on the first call; access to its flags takes no lock.
    static KeyStateTable table;
    return table;
}

}  // namespace platform
