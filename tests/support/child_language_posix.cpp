#include "tests/support/child_language.h"

#include <QString>

namespace test {

void GiveChildLanguage(QProcessEnvironment& environment, const char* pszLang,
                       const char* pszLcAll) {
    // The variables that would outrank LANG, but for the one the settings name.
    for (const char* pszName : {"LANGUAGE", "LC_MESSAGES", "LC_ALL"}) {
        environment.remove(QString::fromLatin1(pszName));
    }
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(pszLang));
    if (*pszLcAll != '\0') {
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(pszLcAll));
    }
}

void TakeChildLanguage() {}

}  // namespace test
