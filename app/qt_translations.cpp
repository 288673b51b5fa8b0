#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace app {

QtTranslations::QtTranslations(const QLocale& locale) {
    // Tried in the order of the user's languages; English, Qt's own, needs no file.
    if (m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_bInstalled = QCoreApplication::installTranslator(&m_translator);
    }
}

QtTranslations::~QtTranslations() {
    if (m_bInstalled) {
        QCoreApplication::removeTranslator(&m_translator);
    }
}

}  // namespace app
