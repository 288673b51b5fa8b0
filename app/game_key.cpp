/*
 * Turns a key event into its virtual-key code, sorts that code into an action, and then lets Ctrl
 * or Alt turn most actions into a chord. KeyFilter acts on the result: it passes None on and
 * swallows Steer and Chord.
 */
#include "app/game_key.h"

#include <QKeyEvent>

#include "app/virtual_keys.h"
#include "game/key_codes.h"

namespace app {
namespace {

constexpr unsigned kVkTab = 0x09;
constexpr unsigned kVkEscape = 0x1B;
constexpr unsigned kVkF1 = 0x70;
constexpr unsigned kVkF2 = 0x71;

// The actions that chords with Ctrl or Alt leave alone.
bool AnyChord(GameAction action) {
    return action == GameAction::Steer || action == GameAction::Quit ||
           action == GameAction::About || action == GameAction::ReadAloud;
}

GameAction ActionOf(unsigned nCode) {
    using namespace game;
    if ((nCode >= kVk0 && nCode <= kVk9) || (nCode >= kVkNumpad0 && nCode <= kVkNumpad9)) {
        return GameAction::Digit;
    }
    switch (nCode) {
        case 0:
        case kVkTab:
            return GameAction::None;
        case kVkReturn:
        case kVkSeparator:
            return GameAction::Check;
        case kVkBack:
        case kVkSubtract:
            return GameAction::Clear;
        case kVkPause:
            return GameAction::Pause;
        case kVkLeft:
        case kVkRight:
        case kVkA:
        case kVkD:
            return GameAction::Steer;
        case kVkEscape:
            return GameAction::Quit;
        case kVkF1:
            return GameAction::About;
        case kVkF2:
            return GameAction::ReadAloud;
        default:
            return GameAction::Other;
    }
}

}  // namespace

GameKey GameKeyOf(const QKeyEvent& event) {
    const unsigned nCode = VirtualKeyOf(event);
    GameAction action = ActionOf(nCode);
    // Ctrl+5 goes from Digit to Chord, while Ctrl+Left stays Steer. None is left out so that
    // Ctrl+Tab still reaches the widgets; as a Chord, KeyFilter would swallow it.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0 &&
        action != GameAction::None && !AnyChord(action)) {
        action = GameAction::Chord;
    }
    // A chord keeps its code, because KeyFilter marks the key as held whatever its action.
    return {action, nCode};
}

}  // namespace app
