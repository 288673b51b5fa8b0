/*
 * Shrinks an image by area averaging while its rows stream in, holding only one row of sums, one
 * row of means and one band of result sums besides the result. AddPixels and AddRun fill the
 * current row from left to right, and EndRows closes it and feeds its means to AddToBand, which
 * emits a result row whenever its share of the height is full. Distances are whole numbers:
 * across, a source pixel is m_nOutWidth long and a result pixel m_nWidth, so both rows have the
 * same total length. Heights work likewise.
 */
#include "render/area_shrinker.h"

#include <algorithm>
#include <utility>

namespace render {
namespace {

// Row means keep this many fractions of a colour step, so that rounding them costs the final
// average nothing visible.
constexpr std::uint64_t kMeanScale = 65536;

}  // namespace

// Each side is limited on its own, so nothing is enlarged and proportions may change: 1000 by 50
// within 200 by 100 becomes 200 by 50.
AreaShrinker::AreaShrinker(qint64 nWidth, qint64 nHeight, QSize bound, bool bTopDown)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_nOutWidth(static_cast<int>(std::min<qint64>(nWidth, bound.width()))),
      m_nOutHeight(static_cast<int>(std::min<qint64>(nHeight, bound.height()))),
      m_bTopDown(bTopDown),
      m_row(static_cast<std::size_t>(m_nOutWidth)),
      m_means(static_cast<std::size_t>(m_nOutWidth)),
      m_band(static_cast<std::size_t>(m_nOutWidth)),
      m_result(m_nOutWidth, m_nOutHeight, QImage::Format_RGB32) {}

void AreaShrinker::AddPixels(std::span<const QRgb> pixels) {
    // Pixels beyond the row's width are dropped; otherwise m_nOut would run past the end of m_row.
    pixels = pixels.first(
        static_cast<std::size_t>(std::min<qint64>(std::ssize(pixels), m_nWidth - m_nColumn)));
    m_nColumn += std::ssize(pixels);
    while (!pixels.empty()) {
        // The pixels wholly within the result pixel reached all weigh the same: they are summed
        // plainly and weighted once. The one across its edge is shared out.
        const qint64 nEdge = qint64{m_nOut + 1} * m_nWidth;
        // Shrinking 5 pixels to 2, each source pixel is 2 long and the first edge is at 5: two
        // pixels fit whole, and the third, from 4 to 6, gives 1 to each side.
        const auto nWhole =
            std::min(static_cast<std::size_t>((nEdge - m_nAcross) / m_nOutWidth), pixels.size());
        if (nWhole == 0) {
            Spread(pixels.front(), m_nOutWidth);
            pixels = pixels.subspan(1);
            continue;
        }
        Sums whole{};
        for (const QRgb pixel : pixels.first(nWhole)) {
            whole.r += static_cast<std::uint64_t>(qRed(pixel));
            whole.g += static_cast<std::uint64_t>(qGreen(pixel));
            whole.b += static_cast<std::uint64_t>(qBlue(pixel));
        }
        const auto nWeight = static_cast<std::uint64_t>(m_nOutWidth);
        Sums& sums = m_row[static_cast<std::size_t>(m_nOut)];
        sums.r += whole.r * nWeight;
        sums.g += whole.g * nWeight;
        sums.b += whole.b * nWeight;
        m_nAcross += static_cast<qint64>(nWhole) * m_nOutWidth;
        if (m_nAcross == nEdge) {
            ++m_nOut;
        }
        pixels = pixels.subspan(nWhole);
    }
}

void AreaShrinker::AddRun(QRgb colour, qint64 nCount) {
    nCount = std::min(nCount, m_nWidth - m_nColumn);
    if (nCount > 0) {
        Spread(colour, nCount * m_nOutWidth);
        m_nColumn += nCount;
    }
}

// Shares a length of one colour among the result pixels it covers, cutting it at each edge, so a
// long run costs steps per result pixel, not per source pixel.
void AreaShrinker::Spread(QRgb colour, qint64 nLength) {
    while (nLength > 0) {
        const qint64 nEdge = qint64{m_nOut + 1} * m_nWidth;
        const qint64 nPart = std::min(nLength, nEdge - m_nAcross);
        Sums& sums = m_row[static_cast<std::size_t>(m_nOut)];
        const auto nWeight = static_cast<std::uint64_t>(nPart);
        sums.r += static_cast<std::uint64_t>(qRed(colour)) * nWeight;
        sums.g += static_cast<std::uint64_t>(qGreen(colour)) * nWeight;
        sums.b += static_cast<std::uint64_t>(qBlue(colour)) * nWeight;
        m_nAcross += nPart;
        nLength -= nPart;
        if (m_nAcross == nEdge) {
            ++m_nOut;
        }
    }
}

// The first of nRows is the row begun, padded with fill; the others are entirely fill. A count of
// 0 or less leaves the row open, and rows past the height are ignored.
void AreaShrinker::EndRows(QRgb fill, qint64 nRows) {
    nRows = std::min(nRows, m_nHeight - m_nRowsDone);
    if (nRows <= 0) {
        return;
    }
    AddRun(fill, m_nWidth - m_nColumn);
    // Each result pixel of the row has had exactly m_nWidth of length.
    const auto nAcross = static_cast<std::uint64_t>(m_nWidth);
    const auto mean = [nAcross](std::uint64_t nSum) {
        // Adding half the divisor rounds to nearest instead of down.
        return (nSum * kMeanScale + nAcross / 2) / nAcross;
    };
    for (std::size_t i = 0; i < m_row.size(); ++i) {
        m_means[i] = {mean(m_row[i].r), mean(m_row[i].g), mean(m_row[i].b)};
        m_row[i] = {};
    }
    AddToBand(m_means, m_nOutHeight);
    if (nRows > 1) {
        const auto scaled = [](int nChannel) {
            return static_cast<std::uint64_t>(nChannel) * kMeanScale;
        };
        std::fill(m_means.begin(), m_means.end(),
                  Sums{scaled(qRed(fill)), scaled(qGreen(fill)), scaled(qBlue(fill))});
        // Rows of plain fill all have the same means, so they go in as one tall strip, which may
        // complete several result rows.
        AddToBand(m_means, (nRows - 1) * m_nOutHeight);
    }
    m_nRowsDone += nRows;
    m_nColumn = 0;
    m_nAcross = 0;
    m_nOut = 0;
}

void AreaShrinker::AddToBand(const std::vector<Sums>& row, qint64 nLength) {
    while (nLength > 0) {
        const qint64 nEdge = qint64{m_nOutRow + 1} * m_nHeight;
        const qint64 nPart = std::min(nLength, nEdge - m_nDown);
        const auto nWeight = static_cast<std::uint64_t>(nPart);
        for (std::size_t i = 0; i < row.size(); ++i) {
            m_band[i].r += row[i].r * nWeight;
            m_band[i].g += row[i].g * nWeight;
            m_band[i].b += row[i].b * nWeight;
        }
        m_nDown += nPart;
        nLength -= nPart;
        if (m_nDown == nEdge) {
            EmitBand();
        }
    }
}

// Turns the band's sums into colours, rounded to nearest, and clears them for the next band. Rows
// of 10 and 13 merged into one give 11.5, stored as 12.
void AreaShrinker::EmitBand() {
    // Each result row has had exactly m_nHeight of height.
    const std::uint64_t nDivisor = static_cast<std::uint64_t>(m_nHeight) * kMeanScale;
    const auto channel = [nDivisor](std::uint64_t nSum) {
        return static_cast<int>((nSum + nDivisor / 2) / nDivisor);
    };
    const int y = m_bTopDown ? m_nOutRow : m_nOutHeight - 1 - m_nOutRow;
    auto* pLine = reinterpret_cast<QRgb*>(m_result.scanLine(y));
    for (std::size_t i = 0; i < m_band.size(); ++i) {
        pLine[i] = qRgb(channel(m_band[i].r), channel(m_band[i].g), channel(m_band[i].b));
        m_band[i] = {};
    }
    ++m_nOutRow;
}

// Gives the image away, leaving a null one behind, so a second call returns a null image, as does
// a call before completion.
QImage AreaShrinker::Take() {
    if (!Complete()) {
        return {};
    }
    return std::exchange(m_result, QImage());
}

}  // namespace render
