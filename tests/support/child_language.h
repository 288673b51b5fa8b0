#pragma once

#include <QProcessEnvironment>

namespace test {

// Gives a test's child process the desktop language that POSIX locale settings name: LANG, and
// LC_ALL over it where not empty. Unix programs read these from their environment, as Qt does
// when the application starts. Windows keeps the language with the user instead, for every
// program at once: the child is told it apart, and takes it up itself.
void GiveChildLanguage(QProcessEnvironment& environment, const char* pszLang, const char* pszLcAll);

// Called first in the child: takes up the language its parent gave it, where the system did not.
void TakeChildLanguage();

}  // namespace test
