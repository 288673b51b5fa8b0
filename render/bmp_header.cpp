#include "render/bmp_header.h"

#include <algorithm>
#include <cstdint>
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
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

}  // namespace

std::optional<BmpLayout> CheckBmpHeader(const QByteArray& head, qint64 nFileSize) {
    if (head.size() < kFileHeader + static_cast<int>(kCoreHeader) || head[0] != 'B' ||
        head[1] != 'M') {
        return std::nullopt;
    }
    const qint64 nPixelsAt = Read32(head, 10);
    const std::uint32_t nInfoSize = Read32(head, 14);
    qint64 nWidth = 0;
    qint64 nHeight = 0;
    std::uint32_t nBits = 0;
    std::uint32_t nCompression = kRgb;
    qint64 nImageSize = 0;
    if (nInfoSize == kCoreHeader) {
        nWidth = Read16(head, 18);
        nHeight = Read16(head, 20);
        nBits = Read16(head, 24);
    } else if (nInfoSize >= kInfoHeader &&
               head.size() >= kFileHeader + static_cast<int>(kInfoHeader)) {
        nWidth = static_cast<std::int32_t>(Read32(head, 18));
        nHeight = std::llabs(static_cast<std::int32_t>(Read32(head, 22)));  // negative: top-down
        nBits = Read16(head, 28);
        nCompression = Read32(head, 30);
        nImageSize = Read32(head, 34);
    } else {
        return std::nullopt;
    }
    if (nWidth <= 0 || nHeight <= 0 || nBits == 0 || nBits > 32) {
        return std::nullopt;
    }
    if (nPixelsAt < kFileHeader + static_cast<qint64>(nInfoSize) || nPixelsAt > nFileSize) {
        return std::nullopt;
    }
    // Compared by division: a header may claim sizes whose product does not fit in 64 bits.
    const qint64 nRoom = nFileSize - nPixelsAt;
    if (nCompression == kRgb || nCompression == kBitFields) {
        const qint64 nStride = (nWidth * nBits + 31) / 32 * 4;
        if (nHeight > nRoom / nStride) {
            return std::nullopt;
        }
    } else if (nCompression == kRle8 || nCompression == kRle4) {
        // Run-length data has no fixed size; the header must give it.
        if (nImageSize == 0 || nImageSize > nRoom) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return BmpLayout{static_cast<int>(std::min<qint64>(nWidth, INT32_MAX)),
                     static_cast<int>(std::min<qint64>(nHeight, INT32_MAX))};
}

}  // namespace render
