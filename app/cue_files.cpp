#include "app/cue_files.h"

#include <QByteArray>
#include <QResource>
#include <QString>

// Q_INIT_RESOURCE names a function in the global namespace.
static void InitSoundResources() {
    Q_INIT_RESOURCE(sounds);
}

namespace app {

void InitCueResources() {
    static const bool bDone = (InitSoundResources(), true);
    (void)bDone;
}

std::optional<std::size_t> CueIndex(int nResource) {
    for (std::size_t i = 0; i < kCueFiles.size(); ++i) {
        if (kCueFiles[i].nResource == nResource) {
            return i;
        }
    }
    return std::nullopt;
}

Cues LoadCueFiles() {
    InitCueResources();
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
