#include "game/game_field.h"

#include <cstdint>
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

void CGameField::StopAndFreeBlocks() {
    m_bRunning = 0;
    if (m_pBlocks) {
        m_nBlockCount = 0;
        m_pBlocks.reset();
    }
}

void CGameField::ReleaseResources() {
    CSoundPlayer::StopAll();
    ReleaseSoundPlayer();
    m_pSound = nullptr;
}

void CGameField::NotifyStatus(int nCode, int nValue) {
    if (m_hWnd->Exists()) {
        m_hWnd->Post(WM_GAME_STATUS, static_cast<std::uintptr_t>(nCode), nValue);
    }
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

// Call with m_lock held, and use the pointer only while it is. With 40 blocks, index 40 already
// counts as no selection.
BlockInfo* CGameField::SelectedBlock() const {
    if (m_nSelected < 0 || m_nSelected >= m_nBlockCount || !m_pBlocks) {
        return nullptr;
    }
    return &m_pBlocks[static_cast<std::size_t>(m_nSelected)];
}

}  // namespace game
