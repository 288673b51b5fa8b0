#pragma once

#include <array>

namespace platform {

// Which keys are held down, by virtual-key code. The window side records presses and
// releases; the game loop polls it. Tests press keys on it directly.
class KeyStateTable {
  public:
    static constexpr int kKeyCount = 256;

    // True while the key is down. Codes outside 0 to 255 are never down.
    [[nodiscard]] bool IsKeyDown(int nVirtualKey) const;
    void SetKeyDown(int nVirtualKey, bool bDown);
    // Lets go of every key, as when the program loses the keyboard.
    void ReleaseAll();

  private:
    std::array<bool, kKeyCount> m_abDown{};
};

// The process's key table.
KeyStateTable& KeyState();

}  // namespace platform
