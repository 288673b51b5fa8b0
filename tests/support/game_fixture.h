#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "game/constants.h"
#include "game/game_field.h"
#include "game/globals.h"
#include "game/sound_player.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_event_log.h"
#include "platform/fakes/fake_sound_output.h"
#include "platform/fakes/fake_window.h"
#include "platform/key_state.h"

namespace test {

// A game against the fake window, sound output and clock, with the process globals reset. The
// window and the sound output write to one event log, which shows the order they were used in.
class GameFixture : public ::testing::Test {
  protected:
    GameFixture();
    ~GameFixture() override;

    // Makes the game object for a window of the given client size.
    game::CGameField& MakeGame(platform::Size size = {684, 441});
    // Sets up the stage n and forgets the messages and cues that produced.
    void SetupStage(int nStage);
    // Leaves only the listed blocks alive.
    void KeepOnly(const std::vector<int>& blocks);
    void PlaceBall(int x, int y, bool bRight, bool bDown);
    // Typed as on the keyboard's top row.
    void Type(int nValue);

    [[nodiscard]] game::BlockInfo& Block(int i) const;
    // The stage background over the whole field, as frames show it: a gradient is held as one
    // column.
    [[nodiscard]] QImage FieldBackground() const;
    [[nodiscard]] std::vector<platform::PostedMessage> StatusMessages() const;
    [[nodiscard]] std::vector<int> Cues() const { return m_sound.Started(); }
    [[nodiscard]] std::vector<std::string> Events() const { return m_events.Events(); }
    void ForgetOutput();

    platform::FakeEventLog m_events;
    std::shared_ptr<platform::FakeWindow> m_pWindow;
    platform::FakeSoundOutput m_sound;
    platform::FakeClock m_clock;
    std::unique_ptr<game::CGameField> m_pGame;
};

platform::PostedMessage Status(int nCode, int nValue);

}  // namespace test
