#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <cstdint>
#include <span>
#include <vector>

namespace render {

// Averages a picture down to at most a bound in each dimension while its rows come in, one
// after another in the order a file stores them: each pixel of the result is the mean of the
// part of the picture it covers, source pixels that straddle its edge counting by how much of
// them falls inside. A dimension already within the bound keeps its size. Besides the result
// it holds three rows of sums of the result's width, whatever the picture's size, and runs of
// one colour, or of whole rows, cost by the result's pixels they cover rather than by their
// length.
class AreaShrinker {
  public:
    AreaShrinker(qint64 nWidth, qint64 nHeight, QSize bound, bool bTopDown);

    // The next pixels of the current row, left to right; any past the row's end are dropped.
    void AddPixels(std::span<const QRgb> pixels);
    void AddRun(QRgb colour, qint64 nCount);
    // Ends the current row and the nRows - 1 rows after it, giving fill to whatever of them was
    // not given, and goes on at the start of the row after those (if the picture has one).
    void EndRows(QRgb fill, qint64 nRows);

    [[nodiscard]] bool Complete() const { return m_nRowsDone == m_nHeight; }
    // The result once every row has ended, as Format_RGB32; before that, a null image.
    [[nodiscard]] QImage Take();

  private:
    struct Sums {
        std::uint64_t r;
        std::uint64_t g;
        std::uint64_t b;
    };

    void Spread(QRgb colour, qint64 nLength);
    void AddToBand(const std::vector<Sums>& row, qint64 nLength);
    void EmitBand();

    qint64 m_nWidth;
    qint64 m_nHeight;
    int m_nOutWidth;
    int m_nOutHeight;
    bool m_bTopDown;

    // Along the current row: the source pixels it has given; the same in units where a source
    // pixel is m_nOutWidth long and a result pixel m_nWidth; and the result pixel reached.
    qint64 m_nColumn = 0;
    qint64 m_nAcross = 0;
    int m_nOut = 0;
    std::vector<Sums> m_row;    // colour times length, per result pixel of the current row
    std::vector<Sums> m_means;  // an ended row's colours per result pixel, in 1/65536

    // Down the picture likewise, a source row being m_nOutHeight high and a result row
    // m_nHeight: the rows ended, the end of them in those units, and the result row reached.
    qint64 m_nRowsDone = 0;
    qint64 m_nDown = 0;
    int m_nOutRow = 0;
    std::vector<Sums> m_band;  // row means times height, per result pixel of the current row

    QImage m_result;
};

}  // namespace render
