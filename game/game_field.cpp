#include "game/game_field.h"

#include <utility>

#include "game/constants.h"
#include "render/question.h"

namespace game {

CGameField::CGameField(platform::WindowHandle hWnd)
    : m_hWnd(std::move(hWnd)),
      m_nWidth(m_hWnd->ClientSize().nWidth),
      m_nHeight(m_hWnd->ClientSize().nHeight),
      m_pBlocks(std::make_unique<BlockInfo[]>(MAX_BLOCKS)),  // NOLINT(*-avoid-c-arrays)
      m_pSound(GetSoundPlayer()),
      m_hBrushBlock(QColor(255, 255, 0)),
      m_hBrushRed(QColor(255, 0, 0)),
      m_hBrushPaddle(QColor(0, 0, 255)) {
    m_pSound->SetWindow(m_hWnd);
    // The question line's cell, ascent plus descent, is 60 pixels high. MS Gothic where
    // Windows has it, by its Japanese or its English name; the fixed-pitch Japanese fonts of
    // Linux desktops; else the Japanese fonts every Windows has.
    m_hFont = render::QuestionFont(
        60,
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
         QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
         QStringLiteral("Yu Gothic"), QStringLiteral("Meiryo"), QStringLiteral("monospace")});
}

CGameField::LoopScope::LoopScope(CGameField& game) : m_game(game) {
    std::lock_guard lock(m_game.m_loopLock);
    ++m_game.m_nLoopThreads;
}

CGameField::LoopScope::~LoopScope() {
    {
        std::lock_guard lock(m_game.m_loopLock);
        --m_game.m_nLoopThreads;
    }
    m_game.m_loopLeft.notify_all();
}

void CGameField::StopAndFreeBlocks() {
    {
        std::lock_guard lock(m_lock);
        m_bStopped = true;
        m_bRunning = 0;
    }
    // The loop thread finishes its pass first, a stage-clear wait included.
    {
        std::unique_lock lock(m_loopLock);
        m_loopLeft.wait(lock, [this] { return m_nLoopThreads == 0; });
    }
    std::lock_guard lock(m_lock);
    if (m_pBlocks) {
        m_nBlockCount = 0;
        m_pBlocks.reset();
    }
}

void CGameField::ReleaseResources() {
    CSoundPlayer::StopAll();
    ReleaseSoundPlayer();
    std::lock_guard lock(m_lock);
    m_pSound = nullptr;
}

CGameField::StateLock::StateLock(CGameField& game) : m_game(game), m_lock(game.m_lock) {}

CGameField::StateLock::~StateLock() {
    if (m_lock.owns_lock()) {
        unlock();
    }
}

void CGameField::StateLock::lock() {
    m_lock.lock();
}

void CGameField::StateLock::unlock() {
    // Most steps have nothing to send, and taking over an empty outbox costs a step a sixth more.
    const bool bSends = !m_game.m_outbox.Empty();
    m_lock.unlock();
    if (!bSends) {
        return;
    }
    const std::lock_guard send(m_game.m_sendLock);
    {
        // Swapped rather than moved, so that neither outbox allocates again once it has room.
        const std::lock_guard state(m_game.m_lock);
        m_game.m_sending.Swap(m_game.m_outbox);
    }
    m_game.m_sending.SendAndClear(*m_game.m_hWnd);
}

void CGameField::NotifyStatus(int nCode, int nValue) {
    m_outbox.Notify(nCode, nValue);
}

void CGameField::NotifyStage(int nStage) {
    NotifyStatus(STATUS_STAGE, nStage);
}
void CGameField::NotifyLevel(int nLevel) {
    NotifyStatus(STATUS_LEVEL, nLevel);
}
void CGameField::NotifyCorrect() {
    NotifyStatus(STATUS_CORRECT, 0);
}
void CGameField::NotifyWrong() {
    NotifyStatus(STATUS_WRONG, 0);
}

BlockInfo* CGameField::SelectedBlock() const {
    if (m_nSelected < 0 || m_nSelected >= m_nBlockCount || !m_pBlocks) {
        return nullptr;
    }
    return &m_pBlocks[static_cast<std::size_t>(m_nSelected)];
}

}  // namespace game
