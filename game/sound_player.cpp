/*
 * Forwards a cue to the installed sound output after checking the window, and keeps the lazily
 * made player behind a global pointer.
 */
#include "game/sound_player.h"

#include "platform/sound_output.h"

namespace game {

CSoundPlayer* g_pSoundPlayer = nullptr;

void CSoundPlayer::Play(int nResource) const {
    if (m_hWnd && m_hWnd->Exists()) {
        platform::SoundOutput().Play(nResource);
    }
}

void CSoundPlayer::StopAll() {
    platform::SoundOutput().StopAll();
}

CSoundPlayer* GetSoundPlayer() {
    if (g_pSoundPlayer == nullptr) {
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): ReleaseSoundPlayer deletes it
        g_pSoundPlayer = new CSoundPlayer();
    }
    return g_pSoundPlayer;
}

void ReleaseSoundPlayer() {
    delete g_pSoundPlayer;  // NOLINT(cppcoreguidelines-owning-memory)
    // Without this reset, GetSoundPlayer would go on returning the deleted player instead of
    // making another.
    g_pSoundPlayer = nullptr;
}

}  // namespace game
