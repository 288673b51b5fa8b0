/*
 * Checks how a key press becomes a game action and a key code. A table pairs a Qt key and its
 * modifiers with the action and code expected; each row is built into a key event, passed to
 * app::GameKeyOf, and both parts of the result are compared. Actions are compared by name, so a
 * failure prints words instead of enum numbers. The rows share no state, so their order is free.
 */
#include "app/game_key.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

using app::GameAction;

struct Case {
    int nKey;
    Qt::KeyboardModifiers modifiers;
    GameAction action;
    // Expected whatever the action is: X with Ctrl is a Chord and still carries 0x58, and Tab is
    // None with 0x09.
    unsigned nCode;
};

const char* Name(GameAction action) {
    // Looked up by the enum's numeric value, so a new action needs its name at the matching
    // position; a value past the last entry would read outside the array.
    constexpr const char* kNames[] = {"None",  "Chord", "Digit", "Check",     "Clear", "Pause",
                                      "Steer", "Quit",  "About", "ReadAloud", "Other"};
    return kNames[static_cast<int>(action)];
}

// Each key once plain and once in a chord: the chord types nothing, steers all the same, and
// leaves Escape, F1 and F2 their meanings. Shift makes no chord.
TEST(GameKeyOf, EveryKeyHasOneActionAndChordsTypeNothing) {
    constexpr auto kNo = Qt::NoModifier;
    // Marks a key of the number pad and makes no chord by itself: 5 with it stays a Digit, but its
    // code is 0x65 instead of 0x35.
    constexpr auto kPad = Qt::KeypadModifier;
    constexpr auto kCtrl = Qt::ControlModifier;
    constexpr auto kAlt = Qt::AltModifier;
    const Case cases[] = {
        {Qt::Key_5, kNo, GameAction::Digit, 0x35},
        {Qt::Key_5, kPad, GameAction::Digit, 0x65},
        {Qt::Key_Percent, Qt::ShiftModifier, GameAction::Digit, 0x35},
        {Qt::Key_5, kAlt, GameAction::Chord, 0x35},
        {Qt::Key_5, kCtrl, GameAction::Chord, 0x35},
        {Qt::Key_5, kPad | kAlt, GameAction::Chord, 0x65},
        {Qt::Key_Return, kNo, GameAction::Check, 0x0D},
        {Qt::Key_Enter, kPad, GameAction::Check, 0x0D},
        {Qt::Key_Return, kAlt, GameAction::Chord, 0x0D},
        {Qt::Key_Backspace, kNo, GameAction::Clear, 0x08},
        {Qt::Key_Minus, kPad, GameAction::Clear, 0x6D},
        {Qt::Key_Backspace, kCtrl, GameAction::Chord, 0x08},
        {Qt::Key_Pause, kNo, GameAction::Pause, 0x13},
        {Qt::Key_Pause, kCtrl, GameAction::Chord, 0x13},
        {Qt::Key_Left, kNo, GameAction::Steer, 0x25},
        {Qt::Key_D, kNo, GameAction::Steer, 0x44},
        {Qt::Key_A, kCtrl, GameAction::Steer, 0x41},
        {Qt::Key_Right, kAlt, GameAction::Steer, 0x27},
        {Qt::Key_Escape, kNo, GameAction::Quit, 0x1B},
        {Qt::Key_Escape, kCtrl, GameAction::Quit, 0x1B},
        {Qt::Key_F1, kNo, GameAction::About, 0x70},
        {Qt::Key_F1, kAlt, GameAction::About, 0x70},
        {Qt::Key_F2, kNo, GameAction::ReadAloud, 0x71},
        {Qt::Key_F2, kCtrl, GameAction::ReadAloud, 0x71},
        {Qt::Key_Tab, kNo, GameAction::None, 0x09},
        {Qt::Key_Tab, kCtrl, GameAction::None, 0x09},
        {Qt::Key_Backtab, Qt::ShiftModifier, GameAction::None, 0x09},
        {Qt::Key_Shift, Qt::ShiftModifier, GameAction::Other, 0x10},
        {Qt::Key_Alt, kAlt, GameAction::Other, 0x12},  // a modifier is no chord with itself
        {Qt::Key_X, kNo, GameAction::Other, 0x58},
        {Qt::Key_X, kCtrl, GameAction::Chord, 0x58},
        {Qt::Key_unknown, kNo, GameAction::None, 0},
    };
    for (const Case& c : cases) {
        // The event carries no text, so the result has to come from the key and the modifiers.
        const QKeyEvent event(QEvent::KeyPress, c.nKey, c.modifiers);
        const app::GameKey key = app::GameKeyOf(event);
        // A mismatch doesn't end the loop, so one run reports every failing row.
        EXPECT_STREQ(Name(key.action), Name(c.action))
            << "Qt key 0x" << std::hex << c.nKey << " with 0x" << c.modifiers.toInt();
        EXPECT_EQ(key.nCode, c.nCode) << "Qt key 0x" << std::hex << c.nKey;
    }
}

}  // namespace
