#include "app/virtual_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "game/key_codes.h"

namespace app {
namespace {

// X11 and Wayland report the key's place as an evdev code plus 8; the digit row holds
// 1 to 9 and then 0 on codes 10 to 19 on every layout.
constexpr quint32 kFirstDigitRowCode = 10;
constexpr quint32 kLastDigitRowCode = 19;

bool ScanCodesArePlaces() {
    static const bool bPlaces =
        QGuiApplication::platformName() == QLatin1String("xcb") ||
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return bPlaces;
}

unsigned DigitRowByPlace(const QKeyEvent& event) {
    const quint32 nCode = event.nativeScanCode();
    if (nCode < kFirstDigitRowCode || nCode > kLastDigitRowCode) {
        return 0;
    }
    const quint32 nDigit = (nCode - kFirstDigitRowCode + 1) % 10;
    return game::VK_0 + nDigit;
}

unsigned ByQtKey(const QKeyEvent& event) {
    const int nKey = event.key();
    const bool bKeypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9) {
        const auto nDigit = static_cast<unsigned>(nKey - Qt::Key_0);
        return (bKeypad ? game::VK_NUMPAD0 : game::VK_0) + nDigit;
    }
    if (nKey >= Qt::Key_A && nKey <= Qt::Key_Z) {
        return game::VK_A + static_cast<unsigned>(nKey - Qt::Key_A);
    }
    switch (nKey) {
        case Qt::Key_Backspace:
            return game::VK_BACK;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return game::VK_RETURN;
        case Qt::Key_Pause:
            return game::VK_PAUSE;
        case Qt::Key_Left:
            return game::VK_LEFT;
        case Qt::Key_Right:
            return game::VK_RIGHT;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Minus:
            return bKeypad ? game::VK_SUBTRACT : 0xBD;
        default:
            return 0;
    }
}

}  // namespace

unsigned VirtualKeyOf(const QKeyEvent& event) {
#ifdef Q_OS_WIN
    // Windows hands over the very codes the game speaks.
    if (event.nativeVirtualKey() != 0) {
        return event.nativeVirtualKey();
    }
#endif
    const bool bKeypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    if (!bKeypad && ScanCodesArePlaces()) {
        if (const unsigned nDigit = DigitRowByPlace(event)) {
            return nDigit;
        }
    }
    return ByQtKey(event);
}

}  // namespace app
