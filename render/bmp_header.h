#pragma once

#include <QByteArray>
#include <QRgb>
#include <array>
#include <cstdint>
#include <optional>

namespace render {

enum class BmpCoding {
    kRows,  // uncompressed rows, each padded to 4 bytes
    kRle8,
    kRle4,
};

// Where a BMP file keeps its palette and pixels, and how they are coded.
struct BmpLayout {
    qint64 nWidth;
    qint64 nHeight;  // rows, whichever way they are stored
    bool bTopDown;   // the first row in the file is the picture's top row
    int nBits;       // per pixel
    BmpCoding coding;
    // The red, green and blue bits of a 16- or 32-bit pixel.
    std::array<std::uint32_t, 3> channelMasks;
    qint64 nPaletteAt;
    int nPaletteColours;  // those the file holds, at most one per pixel value
    int nPaletteEntryBytes;
    qint64 nPixelsAt;
    qint64 nPixelBytes;  // uncompressed: the padded rows; run-length: the header's count
};

// A colour for every value of a pixel of up to 8 bits.
using BmpPalette = std::array<QRgb, 256>;

// Reads the headers at the start of a BMP file of nFileSize bytes. Gives nothing unless the
// headers are whole, describe a coding this program reads, and the file is long enough for every
// pixel they announce, so that a truncated file is refused before anything is decoded.
std::optional<BmpLayout> CheckBmpHeader(const QByteArray& head, qint64 nFileSize);

// How many bytes of the file's start CheckBmpHeader needs to see: the file header, the info
// header's common part and the channel masks that may follow it.
constexpr int kBmpHeadBytes = 66;

}  // namespace render
