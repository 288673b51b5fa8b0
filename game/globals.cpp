/*
 * The loop's delay and pause flags, atomic so that threads can share them without a lock.
 */
#include "game/globals.h"

namespace game {

std::atomic<int> g_nFrameDelay{30};
std::atomic<int> g_bUserPause{0};
std::atomic<int> g_bQuitPause{0};

}  // namespace game
