#include "app/virtual_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <utility>

#include "app/character_keys.h"
#include "app/window_placement.h"
#include "game/key_codes.h"

namespace app {
namespace {

constexpr unsigned kVkF1 = 0x70;

// X11 and Wayland place the right Windows key here, and report it as Meta when Meta is Super.
constexpr quint32 kRightWindowsPlace = 134;

// The keys Qt names, with the codes Windows gives them.
constexpr std::pair<int, unsigned> kNamedKeys[] = {
    {Qt::Key_Cancel, 0x03},                // VK_CANCEL
    {Qt::Key_Backspace, 0x08},             // VK_BACK
    {Qt::Key_Tab, 0x09},                   // VK_TAB
    {Qt::Key_Backtab, 0x09},               // VK_TAB, with Shift
    {Qt::Key_Clear, 0x0C},                 // VK_CLEAR
    {Qt::Key_Return, 0x0D},                // VK_RETURN
    {Qt::Key_Enter, 0x0D},                 // VK_RETURN, the keypad's
    {Qt::Key_Shift, 0x10},                 // VK_SHIFT
    {Qt::Key_Control, 0x11},               // VK_CONTROL
    {Qt::Key_Alt, 0x12},                   // VK_MENU
    {Qt::Key_AltGr, 0x12},                 // VK_MENU, the right Alt where it chooses characters
    {Qt::Key_Pause, 0x13},                 // VK_PAUSE
    {Qt::Key_CapsLock, 0x14},              // VK_CAPITAL
    {Qt::Key_Kana_Lock, 0x15},             // VK_KANA
    {Qt::Key_Hangul, 0x15},                // VK_HANGUL
    {Qt::Key_Hangul_Hanja, 0x19},          // VK_HANJA
    {Qt::Key_Kanji, 0x19},                 // VK_KANJI
    {Qt::Key_Escape, 0x1B},                // VK_ESCAPE
    {Qt::Key_Henkan, 0x1C},                // VK_CONVERT
    {Qt::Key_Muhenkan, 0x1D},              // VK_NONCONVERT
    {Qt::Key_Mode_switch, 0x1F},           // VK_MODECHANGE
    {Qt::Key_Space, 0x20},                 // VK_SPACE
    {Qt::Key_PageUp, 0x21},                // VK_PRIOR
    {Qt::Key_PageDown, 0x22},              // VK_NEXT
    {Qt::Key_End, 0x23},                   // VK_END
    {Qt::Key_Home, 0x24},                  // VK_HOME
    {Qt::Key_Left, 0x25},                  // VK_LEFT
    {Qt::Key_Up, 0x26},                    // VK_UP
    {Qt::Key_Right, 0x27},                 // VK_RIGHT
    {Qt::Key_Down, 0x28},                  // VK_DOWN
    {Qt::Key_Select, 0x29},                // VK_SELECT
    {Qt::Key_Printer, 0x2A},               // VK_PRINT
    {Qt::Key_Execute, 0x2B},               // VK_EXECUTE
    {Qt::Key_Print, 0x2C},                 // VK_SNAPSHOT
    {Qt::Key_SysReq, 0x2C},                // VK_SNAPSHOT, with Alt
    {Qt::Key_Insert, 0x2D},                // VK_INSERT
    {Qt::Key_Delete, 0x2E},                // VK_DELETE
    {Qt::Key_Help, 0x2F},                  // VK_HELP
    {Qt::Key_Meta, 0x5B},                  // VK_LWIN
    {Qt::Key_Super_L, 0x5B},               // VK_LWIN
    {Qt::Key_Super_R, 0x5C},               // VK_RWIN
    {Qt::Key_Menu, 0x5D},                  // VK_APPS
    {Qt::Key_Sleep, 0x5F},                 // VK_SLEEP
    {Qt::Key_NumLock, 0x90},               // VK_NUMLOCK
    {Qt::Key_ScrollLock, 0x91},            // VK_SCROLL
    {Qt::Key_Massyo, 0x93},                // VK_OEM_FJ_MASSHOU
    {Qt::Key_Touroku, 0x94},               // VK_OEM_FJ_TOUROKU
    {Qt::Key_Back, 0xA6},                  // VK_BROWSER_BACK
    {Qt::Key_Forward, 0xA7},               // VK_BROWSER_FORWARD
    {Qt::Key_Refresh, 0xA8},               // VK_BROWSER_REFRESH
    {Qt::Key_Reload, 0xA8},                // VK_BROWSER_REFRESH, as X11 names it
    {Qt::Key_Stop, 0xA9},                  // VK_BROWSER_STOP
    {Qt::Key_Search, 0xAA},                // VK_BROWSER_SEARCH
    {Qt::Key_Favorites, 0xAB},             // VK_BROWSER_FAVORITES
    {Qt::Key_HomePage, 0xAC},              // VK_BROWSER_HOME
    {Qt::Key_VolumeMute, 0xAD},            // VK_VOLUME_MUTE
    {Qt::Key_VolumeDown, 0xAE},            // VK_VOLUME_DOWN
    {Qt::Key_VolumeUp, 0xAF},              // VK_VOLUME_UP
    {Qt::Key_MediaNext, 0xB0},             // VK_MEDIA_NEXT_TRACK
    {Qt::Key_MediaPrevious, 0xB1},         // VK_MEDIA_PREV_TRACK
    {Qt::Key_MediaStop, 0xB2},             // VK_MEDIA_STOP
    {Qt::Key_MediaPlay, 0xB3},             // VK_MEDIA_PLAY_PAUSE
    {Qt::Key_MediaPause, 0xB3},            // VK_MEDIA_PLAY_PAUSE
    {Qt::Key_MediaTogglePlayPause, 0xB3},  // VK_MEDIA_PLAY_PAUSE
    {Qt::Key_LaunchMail, 0xB4},            // VK_LAUNCH_MAIL
    {Qt::Key_LaunchMedia, 0xB5},           // VK_LAUNCH_MEDIA_SELECT
    {Qt::Key_Launch0, 0xB6},               // VK_LAUNCH_APP1
    {Qt::Key_Explorer, 0xB6},              // VK_LAUNCH_APP1, "My Computer"
    {Qt::Key_Launch1, 0xB7},               // VK_LAUNCH_APP2
    {Qt::Key_Calculator, 0xB7},            // VK_LAUNCH_APP2
    {Qt::Key_Eisu_toggle, 0xF0},           // VK_DBE_ALPHANUMERIC, the Japanese Caps Lock
    {Qt::Key_Katakana, 0xF1},              // VK_DBE_KATAKANA
    {Qt::Key_Hiragana, 0xF2},              // VK_DBE_HIRAGANA
    {Qt::Key_Hiragana_Katakana, 0xF2},     // VK_DBE_HIRAGANA, the Kana key
    {Qt::Key_Zenkaku_Hankaku, 0xF3},       // VK_DBE_SBCSCHAR
    {Qt::Key_Hankaku, 0xF3},               // VK_DBE_SBCSCHAR
    {Qt::Key_Zenkaku, 0xF4},               // VK_DBE_DBCSCHAR
    {Qt::Key_Romaji, 0xF5},                // VK_DBE_ROMAN
    {Qt::Key_Play, 0xFA},                  // VK_PLAY
    {Qt::Key_Zoom, 0xFB},                  // VK_ZOOM
};

// The keypad's keys that differ from the main keyboard's: Qt gives them the main keyboard's Qt
// keys with the keypad modifier. With NumLock off they are navigation keys, which are named.
constexpr std::pair<int, unsigned> kKeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A},  // VK_MULTIPLY
    {Qt::Key_Plus, 0x6B},      // VK_ADD
    {Qt::Key_Minus, 0x6D},     // VK_SUBTRACT
    {Qt::Key_Period, 0x6E},    // VK_DECIMAL
    {Qt::Key_Comma, 0x6E},     // VK_DECIMAL, where the decimal mark is a comma
    {Qt::Key_Slash, 0x6F},     // VK_DIVIDE
    {Qt::Key_Equal, 0x92},     // VK_OEM_NEC_EQUAL
};

unsigned Lookup(const auto& table, int nKey) {
    for (const auto& [nQtKey, nCode] : table) {
        if (nQtKey == nKey) {
            return nCode;
        }
    }
    return 0;
}

unsigned NamedKeyOf(const QKeyEvent& event, bool bScanCodesArePlaces) {
    const int nKey = event.key();
    if (nKey >= Qt::Key_F1 && nKey <= Qt::Key_F24) {
        return kVkF1 + static_cast<unsigned>(nKey - Qt::Key_F1);
    }
    if (nKey == Qt::Key_Meta && bScanCodesArePlaces &&
        event.nativeScanCode() == kRightWindowsPlace) {
        return Lookup(kNamedKeys, Qt::Key_Super_R);
    }
    return Lookup(kNamedKeys, nKey);
}

unsigned KeypadKeyOf(int nKey) {
    if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9) {
        return game::kVkNumpad0 + static_cast<unsigned>(nKey - Qt::Key_0);
    }
    return Lookup(kKeypadKeys, nKey);
}

bool ScanCodesArePlaces() {
    static const bool bPlaces = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                IsWaylandPlatform(QGuiApplication::platformName());
    return bPlaces;
}

}  // namespace

unsigned VirtualKeyOf(const QKeyEvent& event, bool bScanCodesArePlaces) {
    if ((event.modifiers() & Qt::KeypadModifier) != 0) {
        if (const unsigned nCode = KeypadKeyOf(event.key())) {
            return nCode;
        }
    }
    if (const unsigned nCode = NamedKeyOf(event, bScanCodesArePlaces)) {
        return nCode;
    }
    return CharacterKeyOf(event.key(), event.nativeScanCode(), bScanCodesArePlaces);
}

unsigned VirtualKeyOf(const QKeyEvent& event) {
#ifdef Q_OS_WIN
    // Windows hands over the very codes the game speaks.
    if (event.nativeVirtualKey() != 0) {
        return event.nativeVirtualKey();
    }
#endif
    return VirtualKeyOf(event, ScanCodesArePlaces());
}

}  // namespace app
