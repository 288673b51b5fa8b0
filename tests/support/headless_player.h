#pragma once

#include <functional>

#include "game/game_field.h"

namespace test {

struct PlayerOptions {
    // Every n-th question is first answered wrong (0: never).
    int nWrongEvery = 0;
};

// Plays a game on the calling thread, frame by frame, the way a player at the window would:
// it keeps the paddle out of the ball's way until the depth it chose to catch at, puts the
// paddle under the ball with the mouse, and types the answer of every selected block. The
// depth changes from bounce to bounce, so the ball's path sweeps the whole field.
class HeadlessPlayer {
  public:
    explicit HeadlessPlayer(game::CGameField& game, PlayerOptions options = {});

    // Steers, steps the game once, then answers as the window would before the next frame;
    // afterStep runs between the step and the answer, where the window paints.
    void Frame(const std::function<void()>& afterStep = {});
    // Plays until m_nStage reaches nStage; false if that takes more than nMaxFrames.
    bool PlayUntilStage(int nStage, int nMaxFrames);

    [[nodiscard]] int Frames() const { return m_nFrames; }
    [[nodiscard]] int RightAnswers() const { return m_nRight; }
    [[nodiscard]] int WrongAnswers() const { return m_nWrong; }

  private:
    void Steer();
    void Answer();

    game::CGameField& m_game;
    PlayerOptions m_options;
    int m_nFrames = 0;
    int m_nBounces = 0;
    int m_nQuestions = 0;
    int m_nRight = 0;
    int m_nWrong = 0;
    bool m_bWrongTried = false;
};

}  // namespace test
