#include "render/bmp_rle.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace render {
namespace {

// The run-length data, read a block at a time: it may be as long as the file.
class RunBytes {
  public:
    RunBytes(QIODevice& file, qint64 nBytes) : m_file(file), m_nLeft(nBytes) {}

    // The next byte, or -1 from the data's end on.
    int Next() {
        if (m_nAt == m_nHave && !Refill()) {
            return -1;
        }
        return m_block[static_cast<std::size_t>(m_nAt++)];
    }

  private:
    bool Refill() {
        const qint64 nWanted = std::min<qint64>(m_nLeft, std::ssize(m_block));
        const qint64 nGot =
            nWanted > 0 ? m_file.read(reinterpret_cast<char*>(m_block.data()), nWanted) : 0;
        if (nGot <= 0) {
            m_nLeft = 0;
            return false;
        }
        m_nLeft -= nGot;
        m_nHave = nGot;
        m_nAt = 0;
        return true;
    }

    QIODevice& m_file;
    qint64 m_nLeft;
    std::array<std::uint8_t, 16384> m_block{};
    qint64 m_nHave = 0;
    qint64 m_nAt = 0;
};

}  // namespace

void DecodeRunLength(QIODevice& file, const BmpLayout& layout, const BmpPalette& palette,
                     AreaShrinker& shrinker) {
    RunBytes bytes(file, layout.nPixelBytes);
    const bool bNibbles = layout.coding == BmpCoding::kRle4;
    const QRgb untouched = palette[0];
    // The pixels of one byte: two of four bits each, the high one first, or one of eight.
    const auto addByte = [&](int nByte, int nPixels) {
        if (bNibbles) {
            shrinker.AddRun(palette[static_cast<std::size_t>(nByte >> 4)], 1);
            if (nPixels > 1) {
                shrinker.AddRun(palette[static_cast<std::size_t>(nByte & 0x0F)], 1);
            }
        } else {
            shrinker.AddRun(palette[static_cast<std::size_t>(nByte)], 1);
        }
    };
    qint64 nColumn = 0;
    while (!shrinker.Complete()) {
        const int nCount = bytes.Next();
        const int nValue = bytes.Next();
        if (nValue < 0) {
            break;
        }
        if (nCount > 0) {
            // A run: one colour, or two alternating.
            if (bNibbles) {
                for (int i = 0; i < nCount; ++i) {
                    shrinker.AddRun(
                        palette[static_cast<std::size_t>(i % 2 == 0 ? nValue >> 4 : nValue & 0x0F)],
                        1);
                }
            } else {
                shrinker.AddRun(palette[static_cast<std::size_t>(nValue)], nCount);
            }
            nColumn += nCount;
        } else if (nValue == 0) {  // end of the row
            shrinker.EndRows(untouched, 1);
            nColumn = 0;
        } else if (nValue == 1) {  // end of the picture
            break;
        } else if (nValue == 2) {  // a move right and down
            const int nRight = bytes.Next();
            const int nDown = bytes.Next();
            if (nDown < 0) {
                break;
            }
            shrinker.EndRows(untouched, nDown);
            shrinker.AddRun(untouched, nDown > 0 ? nColumn + nRight : nRight);
            nColumn += nRight;
        } else {
            // nValue pixels as they are, their bytes padded to an even count.
            const int nPerByte = bNibbles ? 2 : 1;
            const int nBytes = (nValue + nPerByte - 1) / nPerByte;
            for (int i = 0; i < nBytes; ++i) {
                const int nByte = bytes.Next();
                if (nByte < 0) {
                    break;
                }
                addByte(nByte, std::min(nPerByte, nValue - i * nPerByte));
            }
            if (nBytes % 2 != 0) {
                bytes.Next();
            }
            nColumn += nValue;
        }
    }
    shrinker.EndRows(untouched, layout.nHeight);
}

}  // namespace render
