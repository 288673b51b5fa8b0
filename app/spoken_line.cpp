/*
 * Prepares the drawn question line for speech; SpokenQuestion cuts it first, then shares
 * SpokenLine's sign replacement.
 */
#include "app/spoken_line.h"

namespace app {

QString SpokenLine(const QString& drawn) {
    QString spoken = drawn.trimmed();
    spoken.replace(QChar(0xFF0B), QLatin1Char('+'));
    spoken.replace(QChar(0xFF0D), QChar(0x2212));  // the minus sign, not the hyphen
    return spoken;
}

QString SpokenQuestion(const QString& drawn) {
    const qsizetype nEquals = drawn.indexOf(QLatin1Char('='));
    // In "7+5=12" the sign is at index 3, so four characters stay.
    return SpokenLine(nEquals < 0 ? drawn : drawn.left(nEquals + 1));
}

}  // namespace app
