/*
 * Reads a cue's bytes from the path its table entry names; a number without an entry, or a file
 * that won't open, gives an empty array.
 */
#include <QFile>
#include <QString>

#include "app/cue_files.h"
#include "tests/support/cue_resource.h"

namespace tests {

QByteArray CueResource(int nResource) {
    app::InitCueResources();
    const std::optional<std::size_t> index = app::CueIndex(nResource);
    if (!index) {
        return {};
    }
    QFile file(QString::fromLatin1(app::kCueFiles[*index].pszPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tests
