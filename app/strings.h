#pragma once

// The program's fixed texts. Each is a UTF-8 `char` array, so that a format can go straight to
// QString::asprintf (which reads its format as UTF-8) and any text to Text().

#include <QString>

// The texts below are written in UTF-8 and must reach the program as UTF-8; a compiler whose
// execution character set is something else (MSVC without /utf-8) would garble every one.
static_assert(sizeof("終") == 4, "compile with a UTF-8 execution character set");

namespace app {

// The menu item that shows the on-screen keypad again.
inline constexpr char kszShowKeypad[] = "補助ウィンドウ";

// The caption the main window gives itself once it is up.
inline constexpr char kszMainCaption[] = "☆☆Mathwall２☆☆";
// The caption of the main window's template, which it carries until it sets its own.
inline constexpr char kszTemplateCaption[] = "Mathwall2";

inline constexpr char kszAboutCaption[] = "Mathwall2のﾊﾞｰｼﾞｮﾝ情報";
// It has to fit its line of the About box, 119 dialog units wide.
inline constexpr char kszLegalNotice[] = "(C) 2026 Mathwall2 team";

// Asked before the program closes.
inline constexpr char kszQuitQuestion[] = "終了しますか？";

// The status line, for QString::asprintf: stage, level, right answers, wrong answers.
inline constexpr char kszStatusFormat[] = "Stage:%d, Level:%d, 正解:%d, 不正解:%d";

// What a screen reader is given to speak. Written to be heard: the Japanese voice a Linux
// desktop has reads kana, digits and the plain operator signs, and no kanji.
inline constexpr char kszSpokenRight[] = "せいかい";
inline constexpr char kszSpokenWrong[] = "ふせいかい";
inline constexpr char kszSpokenStage[] = "ステージ %d";
inline constexpr char kszSpokenLevel[] = "レベル %d";
// The status line's counters, as kszStatusFormat has them.
inline constexpr char kszSpokenStatusFormat[] =
    "ステージ %d, レベル %d, せいかい %d, ふせいかい %d";
// The keypad's close button, which shows only "×".
inline constexpr char kszCloseKeypad[] = "とじる";

inline QString Text(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

}  // namespace app
