/*
 * Checks app::VirtualKeyOf, which turns a Qt key event into a Windows virtual-key code, by
 * building key events and comparing the codes that come back. Its flag says whether scan codes can
 * be taken as places on the keyboard; with it off, a key must be judged by its Qt key and text
 * alone. The first tests go through tables of single keys and their expected codes. The last one
 * builds whole keyboards for five layouts, from the shared named keys and rows of characters, and
 * compares the keys of each keyboard with one another.
 */
#include "app/virtual_keys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QString>
#include <map>
#include <vector>

namespace {

// A key event as X11 or Wayland delivers it: the scan code is the X11 keycode, the evdev code
// plus 8. For a key that types a character, Qt's key is that character in upper case.
struct Key {
    // An int and not a Qt::Key, so that a character's value or a sum such as Qt::Key_F1 + n goes
    // in without a cast.
    int nKey;
    quint32 nScanCode;
    // Left empty for keys that type nothing, dead keys among them.
    QString text = QString();
    // Stands last, so a row with modifiers but no text writes {} for the text, as Backtab does.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

unsigned CodeOf(const Key& key, bool bScanCodesArePlaces) {
    // The two zeros are the native virtual key and the native modifiers. With those blank, the
    // answer can come only from the Qt key, the modifiers, the scan code and the text.
    const QKeyEvent event(QEvent::KeyPress, key.nKey, key.modifiers, key.nScanCode, 0, 0, key.text);
    return app::VirtualKeyOf(event, bScanCodesArePlaces);
}

// Names a key in failure messages: Typing('a', 38) reads as Qt key 0x41 at 38 typing "a". The text
// goes in last, since a typed %1 put in earlier would be taken for a place marker by the next arg.
QString Describe(const Key& key) {
    return QStringLiteral("Qt key 0x%1 at %2 typing \"%3\"")
        .arg(key.nKey, 0, 16)
        .arg(key.nScanCode)
        .arg(key.text);
}

// The key that types a character, at a place.
Key Typing(QChar c, quint32 nScanCode) {
    // Upper-casing gives the Qt key: 'a' becomes 0x41, while ß has no single upper-case character
    // here and stays 0xDF. No modifiers are set, so '!' typed this way comes without Shift.
    return {c.toUpper().unicode(), nScanCode, QString(c)};
}

struct Case {
    Key key;
    // Zero is an answer of its own: the key has no code.
    unsigned nExpected;
};

// Goes on after a mismatch, so that one run lists every wrong row of a table.
void ExpectCodes(const std::vector<Case>& cases, bool bScanCodesArePlaces) {
    for (const Case& c : cases) {
        EXPECT_EQ(CodeOf(c.key, bScanCodesArePlaces), c.nExpected) << Describe(c.key).toStdString();
    }
}

// Tells a keypad key from another key with the same Qt key: Key_0 gives 0x60 with it, but 0x30 on
// the digit row.
constexpr auto kKeypad = Qt::KeypadModifier;

// Escape, Tab and Return carry control characters as text, so these rows hold only if the Qt key
// is looked at before the text. Backtab is what Qt makes of Shift+Tab and has to give Tab's own
// 0x09.
TEST(VirtualKeyOf, KeysWithNamesGiveWindowsCodesOnEveryPlatform) {
    const std::vector<Case> cases = {
        {{Qt::Key_F1, 67}, 0x70},
        {{Qt::Key_F10, 76}, 0x79},
        {{Qt::Key_F12, 96}, 0x7B},
        {{Qt::Key_F13, 191}, 0x7C},
        {{Qt::Key_F24, 202}, 0x87},
        {{Qt::Key_Escape, 9, QStringLiteral("\x1b")}, 0x1B},
        {{Qt::Key_Backspace, 22, QStringLiteral("\b")}, 0x08},
        {{Qt::Key_Tab, 23, QStringLiteral("\t")}, 0x09},
        {{Qt::Key_Backtab, 23, {}, Qt::ShiftModifier}, 0x09},
        {{Qt::Key_Return, 36, QStringLiteral("\r")}, 0x0D},
        {{Qt::Key_Space, 65, QStringLiteral(" ")}, 0x20},
        {{Qt::Key_Insert, 118}, 0x2D},
        {{Qt::Key_Delete, 119}, 0x2E},
        {{Qt::Key_Home, 110}, 0x24},
        {{Qt::Key_End, 115}, 0x23},
        {{Qt::Key_PageUp, 112}, 0x21},
        {{Qt::Key_PageDown, 117}, 0x22},
        {{Qt::Key_Left, 113}, 0x25},
        {{Qt::Key_Up, 111}, 0x26},
        {{Qt::Key_Right, 114}, 0x27},
        {{Qt::Key_Down, 116}, 0x28},
        // Modifiers as WM_KEYDOWN reports them: the same code for either hand.
        {{Qt::Key_Shift, 50}, 0x10},
        {{Qt::Key_Shift, 62}, 0x10},
        {{Qt::Key_Control, 37}, 0x11},
        {{Qt::Key_Control, 105}, 0x11},
        {{Qt::Key_Alt, 64}, 0x12},
        {{Qt::Key_Alt, 108}, 0x12},
        {{Qt::Key_AltGr, 108}, 0x12},
        {{Qt::Key_Meta, 133}, 0x5B},
        {{Qt::Key_Super_L, 133}, 0x5B},
        {{Qt::Key_Super_R, 134}, 0x5C},
        {{Qt::Key_Menu, 135}, 0x5D},
        {{Qt::Key_CapsLock, 66}, 0x14},
        {{Qt::Key_NumLock, 77}, 0x90},
        {{Qt::Key_ScrollLock, 78}, 0x91},
        {{Qt::Key_Print, 107}, 0x2C},
        {{Qt::Key_SysReq, 107, {}, Qt::AltModifier}, 0x2C},
        {{Qt::Key_Pause, 127}, 0x13},
        // The Japanese and the Korean keyboards' own keys.
        {{Qt::Key_Zenkaku_Hankaku, 49}, 0xF3},
        {{Qt::Key_Muhenkan, 102}, 0x1D},
        {{Qt::Key_Henkan, 100}, 0x1C},
        {{Qt::Key_Hiragana_Katakana, 101}, 0xF2},
        {{Qt::Key_Eisu_toggle, 66}, 0xF0},
        {{Qt::Key_Hangul, 130}, 0x15},
        {{Qt::Key_Hangul_Hanja, 131}, 0x19},
        // Media and browser keys.
        {{Qt::Key_VolumeMute, 121}, 0xAD},
        {{Qt::Key_VolumeDown, 122}, 0xAE},
        {{Qt::Key_VolumeUp, 123}, 0xAF},
        {{Qt::Key_MediaNext, 171}, 0xB0},
        {{Qt::Key_MediaPrevious, 173}, 0xB1},
        {{Qt::Key_MediaStop, 174}, 0xB2},
        {{Qt::Key_MediaPlay, 172}, 0xB3},
        {{Qt::Key_Back, 166}, 0xA6},
        {{Qt::Key_Forward, 167}, 0xA7},
        {{Qt::Key_Reload, 181}, 0xA8},
        {{Qt::Key_Search, 225}, 0xAA},
        {{Qt::Key_Favorites, 164}, 0xAB},
        {{Qt::Key_HomePage, 180}, 0xAC},
        {{Qt::Key_LaunchMail, 163}, 0xB4},
        {{Qt::Key_Calculator, 148}, 0xB7},
        // Keys Windows has no code for.
        {{Qt::Key_F25, 0}, 0},
        {{Qt::Key_Eject, 169}, 0},
        {{Qt::Key_unknown, 0}, 0},
    };
    // Both flag values share one table, so no row may depend on the meaning of its scan code.
    // Key_Meta is listed at 133 for that reason: at 134 its code changes with the flag.
    ExpectCodes(cases, true);
    ExpectCodes(cases, false);
}

// The Qt key, not the scan code, tells the two NumLock states apart. The key at 87 gives 0x61 when
// it comes as Key_1 and 0x23 when it comes as Key_End, which is also the code of the End key off
// the keypad.
TEST(VirtualKeyOf, TheKeypadGivesItsDigitsWithNumLockAndItsNavigationWithout) {
    const std::vector<Case> cases = {
        {{Qt::Key_0, 90, QStringLiteral("0"), kKeypad}, 0x60},
        {{Qt::Key_1, 87, QStringLiteral("1"), kKeypad}, 0x61},
        {{Qt::Key_5, 84, QStringLiteral("5"), kKeypad}, 0x65},
        {{Qt::Key_9, 81, QStringLiteral("9"), kKeypad}, 0x69},
        {{Qt::Key_Asterisk, 63, QStringLiteral("*"), kKeypad}, 0x6A},
        {{Qt::Key_Plus, 86, QStringLiteral("+"), kKeypad}, 0x6B},
        {{Qt::Key_Minus, 82, QStringLiteral("-"), kKeypad}, 0x6D},
        {{Qt::Key_Period, 91, QStringLiteral("."), kKeypad}, 0x6E},
        {{Qt::Key_Comma, 91, QStringLiteral(","), kKeypad}, 0x6E},  // a German keypad
        {{Qt::Key_Slash, 106, QStringLiteral("/"), kKeypad}, 0x6F},
        {{Qt::Key_Enter, 104, QStringLiteral("\r"), kKeypad}, 0x0D},
        // NumLock off, or Shift with NumLock on.
        {{Qt::Key_Insert, 90, {}, kKeypad}, 0x2D},
        {{Qt::Key_End, 87, {}, kKeypad}, 0x23},
        {{Qt::Key_Down, 88, {}, kKeypad}, 0x28},
        {{Qt::Key_PageDown, 89, {}, kKeypad}, 0x22},
        {{Qt::Key_Left, 83, {}, kKeypad}, 0x25},
        {{Qt::Key_Clear, 84, {}, kKeypad}, 0x0C},
        {{Qt::Key_Right, 85, {}, kKeypad}, 0x27},
        {{Qt::Key_Home, 79, {}, kKeypad}, 0x24},
        {{Qt::Key_Up, 80, {}, kKeypad}, 0x26},
        {{Qt::Key_PageUp, 81, {}, kKeypad | Qt::ShiftModifier}, 0x21},
        {{Qt::Key_Delete, 91, {}, kKeypad}, 0x2E},
    };
    ExpectCodes(cases, true);
    ExpectCodes(cases, false);
}

// Places 10 to 19 are the US keys 1 to 9 and then 0, so place 13 is the 4 and gives 0x34 even for
// a dead key without text. The typed character does not count: '&' at 10 gives 0x31 here, but 0x37
// when the flag is off.
TEST(VirtualKeyOf, TheDigitRowGoesByPlaceWhereScanCodesArePlaces) {
    ExpectCodes(
        {
            {Typing('1', 10), 0x31},
            {Typing('0', 19), 0x30},
            {Typing('&', 10), 0x31},          // French
            {Typing(QChar(0xE0), 19), 0x30},  // French à
            {{Qt::Key_Exclam, 10, QStringLiteral("!"), Qt::ShiftModifier}, 0x31},
            {{Qt::Key_Dead_Circumflex, 13}, 0x34},  // a dead key, typed with AltGr
        },
        true);
}

// A Latin letter wins over its place: the French M sits at 47, the US semicolon, and still gives
// 0x4D. A letter of another script takes the code of the US letter at its place, so й at 24 gives
// the code of Q. Ctrl+C has \x03 as its text, so its letter must come from the Qt key.
TEST(VirtualKeyOf, LettersFollowTheLayoutAndOtherScriptsThePlaces) {
    ExpectCodes(
        {
            {Typing('a', 38), 0x41},
            {Typing('a', 24), 0x41},  // French
            {Typing('m', 47), 0x4D},  // French
            {Typing('z', 52), 0x5A},
            {Typing('z', 29), 0x5A},  // German
            {{Qt::Key_C, 54, QStringLiteral("\x03"), Qt::ControlModifier}, 0x43},
            {Typing(QChar(0x439), 24), 0x51},  // Russian й
            {Typing(QChar(0x3C2), 25), 0x57},  // Greek ς
        },
        true);
}

// One character can give two codes: '-' is 0xBD at 20 but 0xBF at 61. The French comma at 58
// cannot take the US M's 0x4D, because the French M at 47 has it, so it gets 0xDF. The yen key
// shares that 0xDF, and '<' at 94 shares 0xE2 with the key at 97, without harm: no keyboard below
// has both keys of either pair.
TEST(VirtualKeyOf, PunctuationKeysGoByTheirUsPlacesWhereScanCodesArePlaces) {
    ExpectCodes(
        {
            {Typing(';', 47), 0xBA},   // VK_OEM_1
            {Typing('=', 21), 0xBB},   // VK_OEM_PLUS
            {Typing(',', 59), 0xBC},   // VK_OEM_COMMA
            {Typing('-', 20), 0xBD},   // VK_OEM_MINUS
            {Typing('.', 60), 0xBE},   // VK_OEM_PERIOD
            {Typing('/', 61), 0xBF},   // VK_OEM_2
            {Typing('`', 49), 0xC0},   // VK_OEM_3
            {Typing('[', 34), 0xDB},   // VK_OEM_4
            {Typing('\\', 51), 0xDC},  // VK_OEM_5
            {Typing(']', 35), 0xDD},   // VK_OEM_6
            {Typing('\'', 48), 0xDE},  // VK_OEM_7
            {Typing('<', 94), 0xE2},   // VK_OEM_102, the ISO keyboard's extra key
            {{Qt::Key_QuoteDbl, 48, QStringLiteral("\""), Qt::ShiftModifier}, 0xDE},
            {Typing(QChar(0xDF), 20), 0xBD},        // German ß
            {Typing(QChar(0xFC), 34), 0xDB},        // German ü
            {Typing('-', 61), 0xBF},                // German
            {{Qt::Key_Dead_Circumflex, 49}, 0xC0},  // German
            {Typing(QChar(0x445), 34), 0xDB},       // Russian х
            {Typing('!', 61), 0xBF},                // French
            {Typing(',', 58), 0xDF},                // French, on the US M: VK_OEM_8
            {Typing('@', 34), 0xDB},                // Japanese
            {Typing('\\', 97), 0xE2},               // Japanese, left of right Shift
            {Typing(QChar(0xA5), 132), 0xDF},       // Japanese yen
        },
        true);
}

// The US layout is the measure here. Both characters of a US key give its code, as '1' and '!'
// give 0x31. The scan code is ignored even when it is set: '&' at 10 gives 0x37, the US 7 key.
TEST(VirtualKeyOf, CharacterKeysGoByTheirCharactersWhereScanCodesAreNoPlaces) {
    ExpectCodes(
        {
            {Typing('1', 0), 0x31},
            {Typing('!', 0), 0x31},
            {Typing(')', 0), 0x30},
            {Typing('&', 10), 0x37},
            {Typing('q', 0), 0x51},
            {Typing(';', 0), 0xBA},
            {Typing(':', 0), 0xBA},
            {Typing('+', 0), 0xBB},
            {Typing('<', 0), 0xBC},
            {Typing('_', 0), 0xBD},
            {Typing('>', 0), 0xBE},
            {Typing('?', 0), 0xBF},
            {Typing('~', 0), 0xC0},
            {Typing('{', 0), 0xDB},
            {Typing('|', 0), 0xDC},
            {Typing('}', 0), 0xDD},
            {Typing('"', 0), 0xDE},
            {Typing(QChar(0xE9), 0), 0},  // é: no US key types it
        },
        false);
}

TEST(VirtualKeyOf, OnlyItsPlaceTellsTheRightWindowsKeyReportedAsMeta) {
    // With the flag off, both Windows keys reported as Key_Meta give 0x5B. The test of whole
    // keyboards lists both and can therefore run only with the flag on.
    const Key right = {Qt::Key_Meta, 134};
    EXPECT_EQ(CodeOf(right, true), 0x5CU);
    EXPECT_EQ(CodeOf(right, false), 0x5BU);
}

// The keys every PC keyboard has beside its character keys, once each: Windows gives both
// Shifts, both Ctrls, both Alts and both Enters one code.
std::vector<Key> NamedKeysOfAPc() {
    // Text stays empty even for Space, Tab and Return, so their codes have to come from the Qt
    // key.
    std::vector<Key> keys = {
        {Qt::Key_Escape, 9},   {Qt::Key_Backspace, 22},  {Qt::Key_Tab, 23},
        {Qt::Key_Return, 36},  {Qt::Key_CapsLock, 66},   {Qt::Key_Shift, 50},
        {Qt::Key_Control, 37}, {Qt::Key_Alt, 64},        {Qt::Key_Meta, 133},
        {Qt::Key_Meta, 134},   {Qt::Key_Menu, 135},      {Qt::Key_Space, 65},
        {Qt::Key_Print, 107},  {Qt::Key_ScrollLock, 78}, {Qt::Key_Pause, 127},
        {Qt::Key_Insert, 118}, {Qt::Key_Home, 110},      {Qt::Key_PageUp, 112},
        {Qt::Key_Delete, 119}, {Qt::Key_End, 115},       {Qt::Key_PageDown, 117},
        {Qt::Key_Up, 111},     {Qt::Key_Left, 113},      {Qt::Key_Down, 116},
        {Qt::Key_Right, 114},  {Qt::Key_NumLock, 77},
    };
    for (int n = 0; n < 12; ++n) {
        // F1 to F10 have scan codes 67 to 76, but F11 and F12 have 95 and 96, as NumLock,
        // ScrollLock and the keypad lie between. So n = 9 gives 76 and n = 10 gives 95.
        keys.push_back({Qt::Key_F1 + n, static_cast<quint32>(n < 10 ? 67 + n : 95 + n - 10)});
    }
    // The keypad with NumLock on.
    const std::pair<int, quint32> keypad[] = {
        {Qt::Key_Slash, 106}, {Qt::Key_Asterisk, 63}, {Qt::Key_Minus, 82},  {Qt::Key_Plus, 86},
        {Qt::Key_7, 79},      {Qt::Key_8, 80},        {Qt::Key_9, 81},      {Qt::Key_4, 83},
        {Qt::Key_5, 84},      {Qt::Key_6, 85},        {Qt::Key_1, 87},      {Qt::Key_2, 88},
        {Qt::Key_3, 89},      {Qt::Key_0, 90},        {Qt::Key_Period, 91},
    };
    for (const auto& [nKey, nScanCode] : keypad) {
        // The Qt key of these keys equals the character they type, Key_1 being 0x31, so it serves
        // as the text too. The modifier then keeps the keypad's 1, at 0x61, apart from the digit
        // row's 0x31.
        keys.push_back({nKey, nScanCode, QString(QChar(nKey)), Qt::KeypadModifier});
    }
    return keys;
}

// The keys of a row typing the given characters, from a place on.
void AddRow(std::vector<Key>& keys, quint32 nFirstPlace, const QString& characters) {
    // Each UTF-16 unit takes one place, so a row must be free of surrogate pairs and has to stop
    // before a key that types nothing. Twelve characters from place 10 fill 10 to 21.
    for (qsizetype i = 0; i < characters.size(); ++i) {
        keys.push_back(Typing(characters[i], nFirstPlace + static_cast<quint32>(i)));
    }
}

// The rows leave out places 22, 23, 36, 37 and 50: these are Backspace, Tab, Return, Ctrl and
// Shift, which the named keys already hold.
std::vector<Key> Us() {
    std::vector<Key> keys = NamedKeysOfAPc();
    AddRow(keys, 10, QStringLiteral("1234567890-="));
    AddRow(keys, 24, QStringLiteral("qwertyuiop[]"));
    AddRow(keys, 38, QStringLiteral("asdfghjkl;'`"));
    AddRow(keys, 51, QStringLiteral("\\zxcvbnm,./"));
    return keys;
}

std::vector<Key> German() {
    std::vector<Key> keys = NamedKeysOfAPc();
    AddRow(keys, 10, QStringLiteral("1234567890ß"));
    // A dead key types no text and cannot be part of a row, so it is added by hand at the place
    // the row above stops short of: eleven characters from 10 end at 20.
    keys.push_back({Qt::Key_Dead_Acute, 21});
    AddRow(keys, 24, QStringLiteral("qwertzuiopü+"));
    AddRow(keys, 38, QStringLiteral("asdfghjklöä"));
    keys.push_back({Qt::Key_Dead_Circumflex, 49});
    AddRow(keys, 51, QStringLiteral("#yxcvbnm,.-"));
    // The one key more than on the US keyboard; it needs a code that no row has taken, 0xE2.
    keys.push_back(Typing('<', 94));
    return keys;
}

// The digit row types no digits without Shift, so it depends on places: judged by its character, é
// would have no code at all.
std::vector<Key> French() {
    std::vector<Key> keys = NamedKeysOfAPc();
    AddRow(keys, 10, QStringLiteral("&é\"'(-è_çà)="));
    AddRow(keys, 24, QStringLiteral("azertyuiop"));
    keys.push_back({Qt::Key_Dead_Circumflex, 34});
    keys.push_back(Typing('$', 35));
    AddRow(keys, 38, QStringLiteral("qsdfghjklmù²"));
    AddRow(keys, 51, QStringLiteral("*wxcvbn,;:!"));
    keys.push_back(Typing('<', 94));
    return keys;
}

// The 33 Cyrillic letters outnumber the 26 letter codes. The seven at US punctuation places, х, ъ,
// ж, э, ё, б and ю, take punctuation codes instead, and the full stop at 61 gives 0xBF because ю
// at 60 has 0xBE.
std::vector<Key> Russian() {
    std::vector<Key> keys = NamedKeysOfAPc();
    AddRow(keys, 10, QStringLiteral("1234567890-="));
    AddRow(keys, 24, QStringLiteral("йцукенгшщзхъ"));
    AddRow(keys, 38, QStringLiteral("фывапролджэё"));
    AddRow(keys, 51, QStringLiteral("\\ячсмитьбю."));
    keys.push_back(Typing('/', 94));
    return keys;
}

std::vector<Key> Japanese() {
    std::vector<Key> keys = NamedKeysOfAPc();
    AddRow(keys, 10, QStringLiteral("1234567890-^"));
    keys.push_back(Typing(QChar(0xA5), 132));  // yen
    AddRow(keys, 24, QStringLiteral("qwertyuiop@["));
    AddRow(keys, 38, QStringLiteral("asdfghjkl;:"));
    // Sits where the US backquote is, but a key with a name goes by its name: 0xF3, not 0xC0.
    keys.push_back({Qt::Key_Zenkaku_Hankaku, 49});
    AddRow(keys, 51, QStringLiteral("]zxcvbnm,./"));
    keys.push_back(Typing('\\', 97));
    keys.push_back({Qt::Key_Muhenkan, 102});
    keys.push_back({Qt::Key_Henkan, 100});
    keys.push_back({Qt::Key_Hiragana_Katakana, 101});
    return keys;
}

// What the table of held keys needs: no key without a code, no two keys with one.
TEST(VirtualKeyOf, EveryKeyOfAKeyboardHasACodeOfItsOwn) {
    const std::pair<const char*, std::vector<Key>> keyboards[] = {
        {"US", Us()},           {"German", German()},     {"French", French()},
        {"Russian", Russian()}, {"Japanese", Japanese()},
    };
    for (const auto& [pszName, keys] : keyboards) {
        // A new map for each keyboard, since a code has to be unique only among keys that can be
        // held together.
        std::map<unsigned, QString> owners;
        for (const Key& key : keys) {
            const unsigned nCode = CodeOf(key, true);
            EXPECT_NE(nCode, 0U) << pszName << ": " << Describe(key).toStdString();
            // When the code is taken, emplace keeps the first owner, so the iterator names the key
            // this one clashes with.
            const auto [it, bNew] = owners.emplace(nCode, Describe(key));
            // A key with code 0 has failed the check above already and is not reported again as
            // sharing 0.
            EXPECT_TRUE(bNew || nCode == 0)
                << pszName << ": " << Describe(key).toStdString() << " has 0x" << std::hex << nCode
                << " like " << it->second.toStdString();
        }
    }
}

}  // namespace
