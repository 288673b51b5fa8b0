#pragma once

#include <memory>

#include "game/game_field.h"
#include "platform/fakes/fake_sound_output.h"
#include "platform/fakes/fake_window.h"

namespace fuzz {

class InputReader;

// One game for one fuzz input, with fake sound and a fake window of the field's size, the random
// numbers seeded from the input. The game is ended as the program ends it, and what outlives a
// game is put back, so that no input sees what another one left.
class FuzzGame {
  public:
    explicit FuzzGame(InputReader& input);
    ~FuzzGame();
    FuzzGame(const FuzzGame&) = delete;
    FuzzGame& operator=(const FuzzGame&) = delete;

    [[nodiscard]] game::CGameField& Game() { return *m_pGame; }
    [[nodiscard]] platform::FakeWindow& Window() { return *m_pWindow; }

  private:
    const platform::FakeSoundOutput m_sound;
    std::shared_ptr<platform::FakeWindow> m_pWindow;
    std::unique_ptr<game::CGameField> m_pGame;
};

}  // namespace fuzz
