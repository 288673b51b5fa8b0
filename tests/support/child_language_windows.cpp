#include "tests/support/child_language.h"

#include <QLocale>
#include <QString>

namespace test {
namespace {

constexpr const char* kLanguageVariable = "MW_CHILD_LANGUAGE";

}  // namespace

// The language the settings name, LC_ALL's over LANG's, as POSIX ranks them.
void GiveChildLanguage(QProcessEnvironment& environment, const char* pszLang,
                       const char* pszLcAll) {
    environment.insert(QString::fromLatin1(kLanguageVariable),
                       QString::fromLatin1(*pszLcAll != '\0' ? pszLcAll : pszLang));
}

// As Qt's default locale, which stands for the user's language wherever the program asks Qt
// for the desktop's.
void TakeChildLanguage() {
    if (qEnvironmentVariableIsSet(kLanguageVariable)) {
        QLocale::setDefault(QLocale(qEnvironmentVariable(kLanguageVariable)));
    }
}

}  // namespace test
