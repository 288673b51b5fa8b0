#pragma once

// Window layouts are given in dialog units, which follow the window's font: a horizontal unit
// is a quarter of the font's average character width, a vertical one an eighth of its line
// height, so a layout keeps its proportions to the text whatever font and screen it meets.

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <cstdint>

#include "render/installed_family.h"

namespace app {

// The font of the program's windows: 9 pt MS P Gothic where Windows has it, else IPA P Gothic,
// IPA Gothic or Noto Sans CJK JP, else the Japanese fonts of Windows' own windows, else any
// font the system has for Japanese, so that the units are measured on a font that can show the
// texts. Finding it reads the system's list of fonts, which the main window's first
// frame does not wait for: the windows look it up when they are made, not when constructed.
inline QFont DialogFont() {
    QStringList families = {QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
                            QStringLiteral("IPAPGothic"),       QStringLiteral("IPAGothic"),
                            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Yu Gothic UI"),
                            QStringLiteral("Meiryo UI")};
    families += QFontDatabase::families(QFontDatabase::Japanese);
    QFont font;
    font.setFamilies(render::FirstInstalledFamily(families));
    font.setPointSize(9);
    // Hinted by the font's own rules, as Windows hints its text, which keeps small letters the
    // crispest. The automatic hinting that fontconfig asks for by default is sharper than none
    // at all but less than this, and first measures glyphs from all over the font file, which
    // maps 1.5 MiB of it into the program.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The font's average character width and line height, in pixels.
struct DialogBaseUnits {
    int cx;
    int cy;
};

inline DialogBaseUnits BaseUnits(const QFontMetrics& fm) {
    return {fm.averageCharWidth(), fm.height()};
}

// nValue units of nUnit / nDivisor pixels each, to the nearest pixel, halves away from zero.
inline int ScaleDialogUnits(int nValue, int nUnit, int nDivisor) {
    const std::int64_t nProduct = std::int64_t{nValue} * nUnit;
    const std::int64_t nHalf = nProduct < 0 ? -(nDivisor / 2) : nDivisor / 2;
    return static_cast<int>((nProduct + nHalf) / nDivisor);
}

inline int DialogX(DialogBaseUnits units, int x) {
    return ScaleDialogUnits(x, units.cx, 4);
}
inline int DialogY(DialogBaseUnits units, int y) {
    return ScaleDialogUnits(y, units.cy, 8);
}

// A rectangle's corners are converted, not its size, so that rectangles that touch in dialog
// units still touch in pixels.
inline QRect DialogRect(DialogBaseUnits units, int x, int y, int w, int h) {
    const int nLeft = DialogX(units, x);
    const int nTop = DialogY(units, y);
    return {nLeft, nTop, DialogX(units, x + w) - nLeft, DialogY(units, y + h) - nTop};
}

inline QSize DialogSize(DialogBaseUnits units, int w, int h) {
    return {DialogX(units, w), DialogY(units, h)};
}

inline QRect DialogRect(const QFontMetrics& fm, int x, int y, int w, int h) {
    return DialogRect(BaseUnits(fm), x, y, w, h);
}

inline QSize DialogSize(const QFontMetrics& fm, int w, int h) {
    return DialogSize(BaseUnits(fm), w, h);
}

}  // namespace app
