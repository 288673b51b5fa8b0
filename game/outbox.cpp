/*
 * Keeps notifications and cues in one list, so that their order relative to each other survives.
 * SendAndClear tells them apart by the null cue and asks about the window again before each post.
 */
#include "game/outbox.h"

#include <cstdint>

#include "game/constants.h"

namespace game {

void COutbox::Notify(int nCode, int nValue) {
    m_items.push_back({nCode, nValue, nullptr, nullptr});
}

void COutbox::Play(const CSoundPlayer* pSound, Cue cue) {
    m_items.push_back({0, 0, pSound, cue});
}

void COutbox::SendAndClear(platform::IWindow& window) {
    for (const Item& item : m_items) {
        if (item.cue != nullptr) {
            (item.pSound->*item.cue)();
        } else if (window.Exists()) {
            window.Post(WM_GAME_STATUS, static_cast<std::uintptr_t>(item.nCode), item.nValue);
        }
    }
    m_items.clear();
}

}  // namespace game
