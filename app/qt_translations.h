#pragma once

#include <QLocale>
#include <QTranslator>

namespace app {

// Qt's own texts (the standard buttons of message boxes, among others) in the desktop's
// language, from the translations that come with Qt, for as long as the object lives. A
// language Qt has no translation for keeps Qt's English texts.
class QtTranslations {
  public:
    explicit QtTranslations(const QLocale& locale = QLocale());
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

  private:
    QTranslator m_translator;
    bool m_bInstalled = false;
};

}  // namespace app
