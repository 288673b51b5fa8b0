#pragma once

#include <functional>

#include "game/game_field.h"

namespace test {

struct PlayerOptions {
    // Every n-th question is first answered wrong (0: never).
    int nWrongEvery = 0;
    // In every n-th stage (the first, the (n+1)-th, ...) one ball is let fall past the paddle:
    // the first to come down once half the stage's blocks are gone (0: never). Once per stage,
    // not every n-th ball: from the third stage on a lost ball sets the stage up again, and a
    // large stage would never be cleared.
    int nLoseEvery = 0;
};

// Plays a game on the calling thread, frame by frame, the way a player at the window would:
// it keeps the paddle out of the ball's way until the depth it chose to catch at, puts the
// paddle under the ball with the mouse, and types the answer of every selected block. The
// depth changes from bounce to bounce, so the ball's path sweeps the whole field. When it lets
// a ball fall, it keeps the paddle on the far side until the ball is on its way up again.
class HeadlessPlayer {
  public:
    explicit HeadlessPlayer(game::CGameField& game, PlayerOptions options = {});

    // Steers, steps the game once, then answers as the window would before the next frame;
    // afterStep runs between the step and the answer, where the window paints. A cleared stage
    // is followed by the next at once: the game loop's wait between them is its own.
    void Frame(const std::function<void()>& afterStep = {});
    // Plays until m_nStage reaches nStage; false if that takes more than nMaxFrames.
    bool PlayUntilStage(int nStage, int nMaxFrames);

    [[nodiscard]] int Frames() const { return m_nFrames; }
    [[nodiscard]] int RightAnswers() const { return m_nRight; }
    [[nodiscard]] int WrongAnswers() const { return m_nWrong; }
    [[nodiscard]] int LostBalls() const { return m_nLost; }

  private:
    void Steer();
    void Answer();
    // Whether the ball coming down now is the one to let fall.
    [[nodiscard]] bool LetFall() const;

    game::CGameField& m_game;
    PlayerOptions m_options;
    int m_nFrames = 0;
    int m_nBounces = 0;
    int m_nQuestions = 0;
    int m_nRight = 0;
    int m_nWrong = 0;
    bool m_bWrongTried = false;
    int m_nLost = 0;
    int m_nLostStage = -1;    // the stage of the last ball let fall
    bool m_bLetting = false;  // a ball is on its way past the paddle
};

}  // namespace test
