#include "render/bmp_header.h"

#include <algorithm>
#include <cstdlib>

namespace render {
namespace {

std::uint32_t Read16(const QByteArray& bytes, int nAt) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[nAt])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[nAt + 1])) << 8U;
}

std::uint32_t Read32(const QByteArray& bytes, int nAt) {
    return Read16(bytes, nAt) | Read16(bytes, nAt + 2) << 16U;
}

constexpr int kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12;  // the old OS/2 layout: 16-bit sizes
constexpr std::uint32_t kInfoHeader = 40;
constexpr int kMasksAt = kFileHeader + static_cast<int>(kInfoHeader);
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

// What the coding and the depth together say, or nothing for a pair the format does not have.
// Plain 16- and 32-bit pixels have fixed masks; bit fields give theirs after the info header.
std::optional<BmpCoding> CodingOf(std::uint32_t nCompression, int nBits, const QByteArray& head,
                                  BmpLayout& layout) {
    switch (nCompression) {
        case kRgb:
            if (nBits == 16) {
                layout.channelMasks = {0x7C00, 0x03E0, 0x001F};
            } else if (nBits == 32) {
                layout.channelMasks = {0xFF0000, 0xFF00, 0xFF};
            } else if (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 24) {
                return std::nullopt;
            }
            return BmpCoding::kRows;
        case kBitFields:
            if ((nBits != 16 && nBits != 32) || head.size() < kBmpHeadBytes) {
                return std::nullopt;
            }
            layout.channelMasks = {Read32(head, kMasksAt), Read32(head, kMasksAt + 4),
                                   Read32(head, kMasksAt + 8)};
            return BmpCoding::kRows;
        case kRle8:
            return nBits == 8 ? std::optional(BmpCoding::kRle8) : std::nullopt;
        case kRle4:
            return nBits == 4 ? std::optional(BmpCoding::kRle4) : std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<BmpLayout> CheckBmpHeader(const QByteArray& head, qint64 nFileSize) {
    if (head.size() < kFileHeader + static_cast<int>(kCoreHeader) || head[0] != 'B' ||
        head[1] != 'M') {
        return std::nullopt;
    }
    BmpLayout layout{};
    layout.nPixelsAt = Read32(head, 10);
    const std::uint32_t nInfoSize = Read32(head, 14);
    layout.nPaletteAt = kFileHeader + qint64{nInfoSize};
    std::uint32_t nCompression = kRgb;
    qint64 nImageSize = 0;
    qint64 nColoursUsed = 0;
    if (nInfoSize == kCoreHeader) {
        layout.nWidth = Read16(head, 18);
        layout.nHeight = Read16(head, 20);
        layout.nBits = static_cast<int>(Read16(head, 24));
        layout.nPaletteEntryBytes = 3;
    } else if (nInfoSize >= kInfoHeader && head.size() >= kMasksAt) {
        const auto nSignedHeight = static_cast<std::int32_t>(Read32(head, 22));
        layout.nWidth = static_cast<std::int32_t>(Read32(head, 18));
        layout.nHeight = std::llabs(nSignedHeight);
        layout.bTopDown = nSignedHeight < 0;
        layout.nBits = static_cast<int>(Read16(head, 28));
        nCompression = Read32(head, 30);
        nImageSize = Read32(head, 34);
        nColoursUsed = Read32(head, 46);
        layout.nPaletteEntryBytes = 4;
    } else {
        return std::nullopt;
    }
    if (layout.nWidth <= 0 || layout.nHeight <= 0) {
        return std::nullopt;
    }
    const std::optional<BmpCoding> coding = CodingOf(nCompression, layout.nBits, head, layout);
    if (!coding) {
        return std::nullopt;
    }
    layout.coding = *coding;
    if (layout.nPixelsAt < layout.nPaletteAt || layout.nPixelsAt > nFileSize) {
        return std::nullopt;
    }
    if (layout.nBits <= 8) {
        // No count, or one past the pixel values, means a colour for every value; the palette
        // ends where the pixels start, however many colours the header names.
        const qint64 nValues = qint64{1} << layout.nBits;
        const qint64 nNamed = nColoursUsed == 0 ? nValues : std::min(nColoursUsed, nValues);
        const qint64 nRoom = (layout.nPixelsAt - layout.nPaletteAt) / layout.nPaletteEntryBytes;
        layout.nPaletteColours = static_cast<int>(std::min(nNamed, nRoom));
    }
    // Compared by division: a header may claim sizes whose product does not fit in 64 bits.
    const qint64 nRoom = nFileSize - layout.nPixelsAt;
    if (layout.coding == BmpCoding::kRows) {
        const qint64 nStride = (layout.nWidth * layout.nBits + 31) / 32 * 4;
        if (layout.nHeight > nRoom / nStride) {
            return std::nullopt;
        }
        layout.nPixelBytes = nStride * layout.nHeight;
    } else {
        // Run-length data has no fixed size; the header must give it.
        if (nImageSize == 0 || nImageSize > nRoom) {
            return std::nullopt;
        }
        layout.nPixelBytes = nImageSize;
    }
    return layout;
}

}  // namespace render
