/*
 * Turns the palette and pixels of a BMP file into a picture no larger than a bound. The palette is
 * read first, then the file is moved to the pixels, which go to an AreaShrinker in file order, so
 * nothing here holds the whole picture. Uncompressed rows are read, decoded and handed over in
 * short stretches, while run-length data is left to DecodeRunLength. The layout must come from
 * CheckBmpHeader, whose checks on depth, height and sizes the arithmetic here relies on.
 */
#include "render/bmp_decoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/area_shrinker.h"
#include "render/bmp_rle.h"

namespace render {
namespace {

// Leaves the file wherever the palette ends, so the caller must seek to the pixels. With no
// palette colours it reads zero bytes and still succeeds, giving an all-black palette.
std::optional<BmpPalette> ReadPalette(QIODevice& file, const BmpLayout& layout) {
    // Every pixel value has a colour: black past those the file holds.
    BmpPalette palette;
    palette.fill(qRgb(0, 0, 0));
    const qint64 nBytes = qint64{layout.nPaletteColours} * layout.nPaletteEntryBytes;
    if (!file.seek(layout.nPaletteAt)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(nBytes);
    if (bytes.size() != nBytes) {
        return std::nullopt;
    }
    // The cast keeps bytes from 0x80 up positive where char is signed.
    const auto byte = [&bytes](qsizetype nAt) { return static_cast<std::uint8_t>(bytes[nAt]); };
    for (int i = 0; i < layout.nPaletteColours; ++i) {
        // Entries take 3 or 4 bytes; a fourth byte is stepped over unread.
        const qsizetype nAt = qsizetype{i} * layout.nPaletteEntryBytes;  // blue, green, red
        palette[static_cast<std::size_t>(i)] = qRgb(byte(nAt + 2), byte(nAt + 1), byte(nAt));
    }
    return palette;
}

// One colour's bits of a 16- or 32-bit pixel, stretched to 0..255.
class Channel {
  public:
    // A mask of 0x03E0 gives a shift of 5 and a maximum of 31. An empty mask has 32 trailing
    // zeros, and shifting a 32-bit value that far is undefined, so its shift is set to 0.
    explicit Channel(std::uint32_t nMask)
        : m_nMask(nMask),
          m_nShift(nMask == 0 ? 0 : std::countr_zero(nMask)),
          m_nMax(nMask >> m_nShift) {}

    [[nodiscard]] int operator()(std::uint32_t nPixel) const {
        // An empty mask reads as 0 and must not reach the division below.
        if (m_nMax == 0) {
            return 0;
        }
        // Held in 64 bits because a wide mask's value times 255 overflows 32. Adding half the
        // maximum rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132, and 31 gives 255.
        const std::uint64_t nValue = (nPixel & m_nMask) >> m_nShift;
        return static_cast<int>((nValue * 255 + m_nMax / 2) / m_nMax);
    }

  private:
    std::uint32_t m_nMask;
    int m_nShift;
    std::uint64_t m_nMax;
};

// Turns the bytes of a stretch of one row into colours.
class RowDecoder {
  public:
    RowDecoder(const BmpLayout& layout, const BmpPalette& palette)
        : m_nBits(layout.nBits),
          m_palette(palette),
          m_red(layout.channelMasks[0]),
          m_green(layout.channelMasks[1]),
          m_blue(layout.channelMasks[2]) {}

    // Pixel 0 is taken from the first bits of pBytes, so a stretch must start on a byte boundary,
    // and pBytes must cover all of pixels.
    void Decode(const std::uint8_t* pBytes, std::span<QRgb> pixels) const {
        const auto each = [pixels](auto colourOf) {
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                pixels[i] = colourOf(i);
            }
        };
        const auto masked = [this](std::uint32_t nPixel) {
            return qRgb(m_red(nPixel), m_green(nPixel), m_blue(nPixel));
        };
        switch (m_nBits) {
            case 1:
                // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 5.
                each([&](std::size_t i) { return m_palette[(pBytes[i / 8] >> (7 - i % 8)) & 1U]; });
                break;
            case 4:
                each([&](std::size_t i) {
                    return m_palette[(pBytes[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0x0FU];
                });
                break;
            case 8:
                each([&](std::size_t i) { return m_palette[pBytes[i]]; });
                break;
            case 16:
                each([&](std::size_t i) {
                    return masked(pBytes[2 * i] | unsigned{pBytes[2 * i + 1]} << 8U);
                });
                break;
            case 24:
                each([&](std::size_t i) {
                    return qRgb(pBytes[3 * i + 2], pBytes[3 * i + 1], pBytes[3 * i]);
                });
                break;
            default:  // 32
                each([&](std::size_t i) {
                    return masked(pBytes[4 * i] | unsigned{pBytes[4 * i + 1]} << 8U |
                                  unsigned{pBytes[4 * i + 2]} << 16U |
                                  unsigned{pBytes[4 * i + 3]} << 24U);
                });
                break;
        }
    }

  private:
    int m_nBits;
    // A reference, so the palette must outlive the decoder.
    const BmpPalette& m_palette;
    Channel m_red;
    Channel m_green;
    Channel m_blue;
};

// Uncompressed rows, a stretch at a time, so that a row as wide as the file costs no more
// memory than a short one.
bool ReadRows(QIODevice& file, const BmpLayout& layout, const BmpPalette& palette,
              AreaShrinker& shrinker) {
    constexpr qint64 kStretch = 8192;  // pixels, a whole number of bytes at any depth
    const RowDecoder decoder(layout, palette);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kStretch * layout.nBits / 8));
    std::vector<QRgb> pixels(static_cast<std::size_t>(kStretch));
    // Divides exactly, since the header check set nPixelBytes to the padded row length times the
    // height.
    const qint64 nStride = layout.nPixelBytes / layout.nHeight;
    for (qint64 nRow = 0; nRow < layout.nHeight; ++nRow) {
        qint64 nRowBytes = 0;
        for (qint64 x = 0; x < layout.nWidth; x += kStretch) {
            const qint64 nPixels = std::min(kStretch, layout.nWidth - x);
            // Rounding up matters only in a row's last stretch: 10 pixels of 1 bit take 2 bytes.
            const qint64 nBytes = (nPixels * layout.nBits + 7) / 8;
            if (file.read(reinterpret_cast<char*>(bytes.data()), nBytes) != nBytes) {
                return false;
            }
            const std::span<QRgb> stretch(pixels.data(), static_cast<std::size_t>(nPixels));
            decoder.Decode(bytes.data(), stretch);
            shrinker.AddPixels(stretch);
            nRowBytes += nBytes;
        }
        // Skips the row's padding: 10 pixels of 24 bits use 30 bytes of a 32-byte row, leaving 2.
        // Without this the next row would start inside the padding.
        if (file.skip(nStride - nRowBytes) != nStride - nRowBytes) {
            return false;
        }
        shrinker.EndRows(qRgb(0, 0, 0), 1);
    }
    return true;
}

}  // namespace

QImage DecodeBmp(QIODevice& file, const BmpLayout& layout, QSize bound) {
    const std::optional<BmpPalette> palette = ReadPalette(file, layout);
    if (!palette || !file.seek(layout.nPixelsAt)) {
        return {};
    }
    AreaShrinker shrinker(layout.nWidth, layout.nHeight, bound, layout.bTopDown);
    if (layout.coding == BmpCoding::kRows) {
        if (!ReadRows(file, layout, *palette, shrinker)) {
            return {};
        }
    } else {
        // Reports no failure: DecodeRunLength ends the remaining rows itself when the data stops
        // early, so Take still has a whole picture to give.
        DecodeRunLength(file, layout, *palette, shrinker);
    }
    return shrinker.Take();
}

}  // namespace render
