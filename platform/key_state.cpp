/*
 * Keeps one atomic flag per key, so that one thread can record keys while another polls them
 * without a lock.
 */
#include "platform/key_state.h"

namespace platform {

bool KeyStateTable::IsKeyDown(int nVirtualKey) const {
    if (nVirtualKey < 0 || nVirtualKey >= kKeyCount) {
        return false;
    }
    // Relaxed order is enough because each flag stands alone: no other data is published through
    // it.
    return m_abDown[static_cast<std::size_t>(nVirtualKey)].load(std::memory_order_relaxed);
}

void KeyStateTable::SetKeyDown(int nVirtualKey, bool bDown) {
    if (nVirtualKey < 0 || nVirtualKey >= kKeyCount) {
        return;
    }
    m_abDown[static_cast<std::size_t>(nVirtualKey)].store(bDown, std::memory_order_relaxed);
}

void KeyStateTable::ReleaseAll() {
    for (auto& bDown : m_abDown) {
        bDown.store(false, std::memory_order_relaxed);
    }
}

KeyStateTable& KeyState() {
    static KeyStateTable table;
    return table;
}

}  // namespace platform
