#pragma once

namespace game {

// The game loop's pause after each pass, in milliseconds; every stage set-up sets it to 30.
extern int g_nFrameDelay;
// The player's pause, toggled by the Pause key: while set the loop makes no steps.
extern int g_bUserPause;
// Set while the quit question is open, and from a confirmed quit on: the loop makes no steps.
extern int g_bQuitPause;

}  // namespace game
