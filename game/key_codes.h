#pragma once

namespace game {

// Virtual-key codes as the game takes them.
constexpr unsigned VK_BACK = 8;
constexpr unsigned VK_RETURN = 13;
constexpr unsigned VK_PAUSE = 19;
constexpr unsigned VK_LEFT = 37;
constexpr unsigned VK_RIGHT = 39;
constexpr unsigned VK_0 = 48;  // the main keyboard's digits are 48 to 57
constexpr unsigned VK_9 = 57;
constexpr unsigned VK_A = 65;
constexpr unsigned VK_D = 68;
constexpr unsigned VK_NUMPAD0 = 96;  // the numeric keypad's digits are 96 to 105
constexpr unsigned VK_NUMPAD9 = 105;
constexpr unsigned VK_SEPARATOR = 108;
constexpr unsigned VK_SUBTRACT = 109;

}  // namespace game
