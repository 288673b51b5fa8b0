#include "app/cue_files.h"

#include <QFile>
#include <QString>
#include <span>

#include "app/wave_decoder.h"

namespace app {

std::optional<std::size_t> CueIndex(int nResource) {
    for (std::size_t i = 0; i < kCueFiles.size(); ++i) {
        if (kCueFiles[i].nResource == nResource) {
            return i;
        }
    }
    return std::nullopt;
}

CueSamples LoadCueFiles() {
    CueSamples cues;
    for (std::size_t i = 0; i < kCueFiles.size(); ++i) {
        QFile file(QString::fromLatin1(kCueFiles[i].pszPath));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            cues[i] =
                DecodeWave(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    }
    return cues;
}

}  // namespace app
