#pragma once

#include <vector>

#include "game/sound_player.h"
#include "platform/window.h"

namespace game {

// What an operation on the game has for the window and the sound output, gathered while it holds
// the state lock and sent, in the order it was gathered, once it has let go of the lock: neither
// the window system nor the sound output then keeps another thread waiting for the game.
class COutbox {
  public:
    using Cue = void (CSoundPlayer::*)() const;

    // A status notification, posted only if the window still exists when it is sent.
    void Notify(int nCode, int nValue);
    void Play(const CSoundPlayer* pSound, Cue cue);
    [[nodiscard]] bool Empty() const { return m_items.empty(); }
    // Sends everything gathered, oldest first, and forgets it, keeping the room it took.
    void SendAndClear(platform::IWindow& window);
    void Swap(COutbox& other) noexcept { m_items.swap(other.m_items); }

  private:
    struct Item {
        int nCode = 0;
        int nValue = 0;
        const CSoundPlayer* pSound = nullptr;
        Cue cue = nullptr;  // null for a notification
    };
    std::vector<Item> m_items;
};

}  // namespace game
