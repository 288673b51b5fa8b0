#pragma once

#include <QString>

namespace app {

// The question line as a screen reader is given it: the field's full-width plus and minus, which
// speech synthesizers skip, become the plain signs that they read ("7 ＋ 5 = 1" is "7 + 5 = 1").
[[nodiscard]] QString SpokenLine(const QString& drawn);
// The question alone, without the digits typed so far ("7 + 5 =").
[[nodiscard]] QString SpokenQuestion(const QString& drawn);

}  // namespace app
