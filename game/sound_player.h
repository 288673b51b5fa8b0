#pragma once

#include <utility>

#include "platform/window.h"

namespace game {

// Wave resources of the four cues.
constexpr int IDR_WAVE_HIT = 129;
constexpr int IDR_WAVE_CORRECT = 130;
constexpr int IDR_WAVE_PADDLE = 133;
constexpr int IDR_WAVE_WRONG = 135;

// The program's single sound player. A cue plays only while the main window exists; the
// sound output lets only one cue sound at a time, so each cue cuts off the one before.
class CSoundPlayer {
  public:
    void SetWindow(platform::WindowHandle hWnd) { m_hWnd = std::move(hWnd); }

    void PlayHit() const { Play(IDR_WAVE_HIT); }
    void PlayPaddle() const { Play(IDR_WAVE_PADDLE); }
    void PlayCorrect() const { Play(IDR_WAVE_CORRECT); }
    void PlayWrong() const { Play(IDR_WAVE_WRONG); }
    // Stops whatever plays, whether or not the window still exists.
    static void StopAll();

  private:
    void Play(int nResource) const;

    platform::WindowHandle m_hWnd;
};

// The single instance, or null. Created and released on the window thread only.
extern CSoundPlayer* g_pSoundPlayer;
// Returns the single instance, creating one without a window on first use.
CSoundPlayer* GetSoundPlayer();
void ReleaseSoundPlayer();

}  // namespace game
