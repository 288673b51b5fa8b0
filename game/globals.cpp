/*
 * Defines the loop's delay and its pause flags, which start out clear.
 */
#include "game/globals.h"

namespace game {

int g_nFrameDelay = 30;
int g_bUserPause = 0;
int g_bQuitPause = 0;

}  // namespace game
