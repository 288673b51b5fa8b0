#include "tests/support/headless_player.h"

#include <string>

#include "game/constants.h"
#include "game/key_codes.h"

namespace test {
namespace {

// Depths below the first touch at which the paddle band still catches the ball.
constexpr int kCatchDepths = 7;

}  // namespace

HeadlessPlayer::HeadlessPlayer(game::CGameField& game, PlayerOptions options)
    : m_game(game), m_options(options) {}

void HeadlessPlayer::Frame(const std::function<void()>& afterStep) {
    Steer();
    m_game.Step();
    if (m_game.m_bStageCleared) {
        m_game.StartNextStage();
    }
    if (afterStep) {
        afterStep();
    }
    Answer();
    ++m_nFrames;
}

bool HeadlessPlayer::PlayUntilStage(int nStage, int nMaxFrames) {
    while (m_nFrames < nMaxFrames) {
        if (m_game.m_nStage >= nStage) {
            return true;
        }
        Frame();
    }
    return false;
}

void HeadlessPlayer::Steer() {
    const int nTouch = m_game.m_nPaddleY - game::kBallSize;
    const int nCatch = nTouch + game::kBallSpeed * (m_nBounces * 3 % kCatchDepths);
    int x = 0;
    int nextY = 0;
    bool bRight = false;
    bool bDown = false;
    // The pointer maps one to one onto the field, as in a window of the field's size.
    m_game.m_dScaleX = 1.0;
    x = m_game.m_nBallX;
    bRight = m_game.m_bBallRight != 0;
    bDown = m_game.m_bBallDown != 0;
    nextY = m_game.m_nBallY + (bDown ? game::kBallSpeed : -game::kBallSpeed);
    if (!bDown) {
        m_bLetting = false;
    } else if (!m_bLetting && nextY >= nCatch && LetFall()) {
        m_bLetting = true;
        m_nLostStage = m_game.m_nStage;
        ++m_nLost;
    }
    const int nextX = x + (bRight ? game::kBallSpeed : -game::kBallSpeed);
    int nPointer = 0;
    if (bDown && nextY >= nCatch && !m_bLetting) {
        nPointer = nextX + game::kBallSize / 2;  // the paddle's centre under the ball
        ++m_nBounces;
    } else if (x + game::kBallSize / 2 < m_game.m_nWidth / 2) {
        nPointer = m_game.m_nWidth;  // far side, out of the ball's way
    }
    m_game.MovePaddleToMouse(nPointer, 0);
}

bool HeadlessPlayer::LetFall() const {
    const int nStage = m_game.m_nStage;
    if (m_options.nLoseEvery <= 0 || nStage % m_options.nLoseEvery != 0 || nStage == m_nLostStage) {
        return false;
    }
    int nAlive = 0;
    for (int i = 0; i < m_game.m_nBlockCount; ++i) {
        nAlive += m_game.m_pBlocks[static_cast<std::size_t>(i)].bAlive;
    }
    return nAlive * 2 <= m_game.m_nBlockCount;
}

void HeadlessPlayer::Answer() {
    int nAnswer = 0;
    if (m_game.m_nSelected < 0 ||
        m_game.m_pBlocks[static_cast<std::size_t>(m_game.m_nSelected)].nEntered != 0) {
        return;
    }
    nAnswer = m_game.m_pBlocks[static_cast<std::size_t>(m_game.m_nSelected)].nAnswer;
    bool bWrong = false;
    if (!m_bWrongTried) {
        ++m_nQuestions;
        bWrong = m_options.nWrongEvery > 0 && m_nQuestions % m_options.nWrongEvery == 0;
        m_bWrongTried = bWrong;
    } else {
        m_bWrongTried = false;
    }
    // A wrong answer of the same length: the answer's last digit moved on by one.
    const int nTyped = bWrong ? nAnswer - nAnswer % 10 + (nAnswer + 1) % 10 : nAnswer;
    for (const char c : std::to_string(nTyped)) {
        m_game.OnKey(static_cast<unsigned>(c));
    }
    // The paint after the last digit asks the window for the check.
    m_game.OnKey(game::kVkReturn);
    (bWrong ? m_nWrong : m_nRight)++;
}

}  // namespace test
