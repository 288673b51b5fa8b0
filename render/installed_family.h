#pragma once

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace render {

// Of the families a font is asked for, the first that the system has, alone; all of them where
// it has none, so that Qt finds its own stand-in as before. Qt takes the same family from the
// whole list, but a list of more than one also has it work out straight away which fonts to
// fall back on for letters the family lacks, which takes longer than loading the font: with
// one family that waits until a letter is missing, which the program's texts never are.
inline QStringList FirstInstalledFamily(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return {family};
        }
    }
    return families;
}

}  // namespace render
