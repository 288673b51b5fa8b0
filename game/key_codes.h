#pragma once

namespace game {

// Virtual-key codes as the game takes them, the values Windows gives its keys. Spelled apart
// from <windows.h>'s VK_ macros, which would rewrite names of theirs wherever it is included.
constexpr unsigned kVkBack = 8;
constexpr unsigned kVkReturn = 13;
constexpr unsigned kVkPause = 19;
constexpr unsigned kVkLeft = 37;
constexpr unsigned kVkRight = 39;
constexpr unsigned kVk0 = 48;  // the main keyboard's digits are 48 to 57
constexpr unsigned kVk9 = 57;
constexpr unsigned kVkA = 65;
constexpr unsigned kVkD = 68;
constexpr unsigned kVkNumpad0 = 96;  // the numeric keypad's digits are 96 to 105
constexpr unsigned kVkNumpad9 = 105;
constexpr unsigned kVkSeparator = 108;
constexpr unsigned kVkSubtract = 109;

}  // namespace game
