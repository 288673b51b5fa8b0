#include "app/character_keys.h"

#include <QChar>
#include <string_view>
#include <utility>

namespace app {
namespace {

constexpr unsigned kVkOem1 = 0xBA;
constexpr unsigned kVkOemPlus = 0xBB;
constexpr unsigned kVkOemComma = 0xBC;
constexpr unsigned kVkOemMinus = 0xBD;
constexpr unsigned kVkOemPeriod = 0xBE;
constexpr unsigned kVkOem2 = 0xBF;
constexpr unsigned kVkOem3 = 0xC0;
constexpr unsigned kVkOem4 = 0xDB;
constexpr unsigned kVkOem5 = 0xDC;
constexpr unsigned kVkOem6 = 0xDD;
constexpr unsigned kVkOem7 = 0xDE;
// No US key has VK_OEM_8: it goes to the keys that would otherwise share another key's code.
constexpr unsigned kVkOem8 = 0xDF;
constexpr unsigned kVkOem102 = 0xE2;

// The US keyboard's character keys, row by row, each row from the place of its first key on:
// a place is the evdev code plus 8, and evdev numbers the keys in the order of the first PC's.
struct Row {
    quint32 nFirstPlace;
    std::string_view keys;
};
constexpr Row kUsRows[] = {
    {10, "1234567890-="},
    {24, "QWERTYUIOP[]"},
    {38, "ASDFGHJKL;'`"},  // evdev numbers the grave accent's key after the apostrophe's
    {51, "\\ZXCVBNM,./"},
};

// The character keys of other keyboards, at places where the US keyboard has none.
constexpr std::pair<quint32, unsigned> kOtherPlaces[] = {
    {94, kVkOem102},  // the ISO keyboard's key between left Shift and Z
    {97, kVkOem102},  // the Japanese keyboard's backslash and underscore, left of right Shift
    // The Japanese keyboard's yen key. Windows' Japanese layout gives it VK_OEM_5, the code of
    // the US backslash's place, where this keyboard has a key of its own.
    {132, kVkOem8},
};

// The US keyboard's punctuation keys with the characters they type, unshifted and shifted.
struct Punctuation {
    unsigned nCode;
    char cPlain;
    char cShifted;
};
constexpr Punctuation kUsPunctuation[] = {
    {kVkOem1, ';', ':'},     {kVkOemPlus, '=', '+'},   {kVkOemComma, ',', '<'},
    {kVkOemMinus, '-', '_'}, {kVkOemPeriod, '.', '>'}, {kVkOem2, '/', '?'},
    {kVkOem3, '`', '~'},     {kVkOem4, '[', '{'},      {kVkOem5, '\\', '|'},
    {kVkOem6, ']', '}'},     {kVkOem7, '\'', '"'},
};
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";  // from 0 to 9

bool IsLetterCode(unsigned nCode) {
    return nCode >= 'A' && nCode <= 'Z';
}

unsigned UsKeyTyping(char32_t c) {
    if ((c >= '0' && c <= '9') || IsLetterCode(c)) {
        return c;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 'A';
    }
    if (c >= 0x80) {
        return 0;
    }
    if (const auto nDigit = kShiftedDigits.find(static_cast<char>(c));
        nDigit != std::string_view::npos) {
        return '0' + static_cast<unsigned>(nDigit);
    }
    for (const Punctuation& key : kUsPunctuation) {
        if (c == static_cast<char32_t>(key.cPlain) || c == static_cast<char32_t>(key.cShifted)) {
            return key.nCode;
        }
    }
    return 0;
}

unsigned CharacterKeyAt(quint32 nPlace) {
    for (const Row& row : kUsRows) {
        if (nPlace >= row.nFirstPlace && nPlace - row.nFirstPlace < row.keys.size()) {
            return UsKeyTyping(static_cast<char32_t>(row.keys[nPlace - row.nFirstPlace]));
        }
    }
    for (const auto& [nOtherPlace, nCode] : kOtherPlaces) {
        if (nPlace == nOtherPlace) {
            return nCode;
        }
    }
    return 0;
}

// Qt gives a key that types a character that character, in upper case, as its key.
bool IsCharacter(int nQtKey) {
    return nQtKey > 0 && nQtKey <= QChar::LastValidCodePoint;
}

}  // namespace

unsigned CharacterKeyOf(int nQtKey, quint32 nScanCode, bool bScanCodesArePlaces) {
    const unsigned nAtPlace = bScanCodesArePlaces ? CharacterKeyAt(nScanCode) : 0;
    if (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) {
        return static_cast<unsigned>(nQtKey);
    }
    if (IsLetterCode(nAtPlace)) {
        // A letter of another script takes the US letter of its place, as on Windows. A mark
        // where the US keyboard has a letter, like the French comma on the US M, means that
        // letter sits elsewhere on this layout and has its code there: the mark takes the code
        // no US key has, so that no two keys share one.
        const bool bLetter = IsCharacter(nQtKey) && QChar::isLetter(static_cast<char32_t>(nQtKey));
        return bLetter ? nAtPlace : kVkOem8;
    }
    if (nAtPlace != 0) {
        return nAtPlace;
    }
    return IsCharacter(nQtKey) ? UsKeyTyping(static_cast<char32_t>(nQtKey)) : 0;
}

}  // namespace app
