#include "app/cue_files.h"

#include <QByteArray>
#include <QResource>
#include <QString>

namespace app {

std::optional<std::size_t> CueIndex(int nResource) {
    for (std::size_t i = 0; i < kCueFiles.size(); ++i) {
        if (kCueFiles[i].nResource == nResource) {
            return i;
        }
    }
    return std::nullopt;
}

Cues LoadCueFiles() {
    Cues cues;
    for (std::size_t i = 0; i < kCueFiles.size(); ++i) {
        const QResource resource(QString::fromLatin1(kCueFiles[i].pszPath));
        // The sounds are stored as they are (res/mathwall2.qrc) and played from there; a
        // compressed one would be unpacked once.
        cues[i] =
            WaveCue(resource.compressionAlgorithm() == QResource::NoCompression
                        ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                  static_cast<qsizetype>(resource.size()))
                        : resource.uncompressedData());
    }
    return cues;
}

}  // namespace app
