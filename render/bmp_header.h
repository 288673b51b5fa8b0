#pragma once

#include <QByteArray>
#include <optional>

namespace render {

struct BmpLayout {
    int nWidth;
    int nHeight;  // rows, whichever way they are stored
};

// Reads the headers at the start of a BMP file of nFileSize bytes. Gives nothing unless the
// headers are whole and the file is long enough for every pixel they announce, so that a
// truncated file is refused before anything is decoded.
std::optional<BmpLayout> CheckBmpHeader(const QByteArray& head, qint64 nFileSize);

// How many bytes of the file's start CheckBmpHeader needs to see.
constexpr int kBmpHeadBytes = 54;

}  // namespace render
