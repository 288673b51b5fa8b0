/*
 * Turns keys and pointer positions into paddle moves and typed answers. Digits gather in the
 * record of the block that Step selected, and Return passes them to CheckAnswer, which either
 * retires the block and drops the selection or empties the entry for another try. The verdict goes
 * out as a status message and a sound.
 */
#include <cmath>

#include "game/constants.h"
#include "game/game_field.h"
#include "game/globals.h"
#include "game/key_codes.h"

namespace game {

void CGameField::MovePaddleByKey(int nKey) {
    if (nKey == static_cast<int>(kVkLeft)) {
        m_nPaddleX -= kPaddleStep;
        if (m_nPaddleX < 0) {
            m_nPaddleX = 0;
        }
    } else if (nKey == static_cast<int>(kVkRight)) {
        m_nPaddleX += kPaddleStep;
        if (m_nPaddleX + kPaddleWidth > m_nWidth) {
            m_nPaddleX = m_nWidth - kPaddleWidth;
        }
    }
}

void CGameField::MovePaddleToMouse(int x, int /*y*/) {
    // Before the first paint there is no scale to map the pointer with.
    if (m_dScaleX > 0.0) {
        // Clamped in double: a pointer far outside the field must not overflow an int.
        const double dLeft = std::trunc(x / m_dScaleX) - kPaddleWidth / 2.0;
        // At a scale of 2, a pointer at 400 maps to 200 and puts the left edge at 150, so the
        // paddle is centred under it.
        const double dMax = m_nWidth - kPaddleWidth;
        if (dLeft < 0.0) {
            m_nPaddleX = 0;
        } else if (dLeft > dMax) {
            m_nPaddleX = m_nWidth - kPaddleWidth;
        } else {
            m_nPaddleX = static_cast<int>(dLeft);
        }
    }
    m_hWnd->RequestRepaint();
}

void CGameField::OnKey(unsigned nChar) {
    // The Pause key acts with or without a selected block, so that a pause can always end.
    if (nChar == kVkPause) {
        g_bUserPause = g_bUserPause ? 0 : 1;
        return;
    }
    BlockInfo* pBlock = SelectedBlock();
    if (pBlock == nullptr) {
        return;
    }
    int nDigit = -1;
    if (nChar >= kVk0 && nChar <= kVk9) {
        nDigit = static_cast<int>(nChar - kVk0);
    } else if (nChar >= kVkNumpad0 && nChar <= kVkNumpad9) {
        nDigit = static_cast<int>(nChar - kVkNumpad0);
    }
    if (nDigit >= 0) {
        // nEntered is also the index of the next free slot; a fourth digit is ignored.
        if (pBlock->nEntered <= 2) {
            pBlock->anDigit[static_cast<std::size_t>(pBlock->nEntered)] = nDigit;
            ++pBlock->nEntered;
        }
    } else if (nChar == kVkReturn || nChar == kVkSeparator) {
        CheckAnswer();
    } else if (nChar == kVkBack || nChar == kVkSubtract) {
        // Resetting the count is enough: old digits are overwritten before they are read again.
        pBlock->nEntered = 0;
    }
}

void CGameField::CheckAnswer() {
    BlockInfo* pBlock = SelectedBlock();
    // An entry of the wrong length gets no verdict and stays as typed: for the answer 56, a lone 5
    // is not counted as wrong.
    if (pBlock == nullptr || pBlock->nEntered != pBlock->nDigits) {
        return;
    }
    int nValue = 0;
    for (int i = 0; i < pBlock->nEntered; ++i) {
        nValue = nValue * 10 + pBlock->anDigit[static_cast<std::size_t>(i)];
    }
    if (nValue == pBlock->nAnswer) {
        // The dead block keeps its place in the table, where Step counts it to find out whether
        // the stage is cleared.
        pBlock->bAlive = 0;
        m_nSelected = -1;
        NotifyCorrect();
        m_pSound->PlayCorrect();
    } else {
        pBlock->nEntered = 0;
        NotifyWrong();
        m_pSound->PlayWrong();
    }
}

}  // namespace game
