#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <vector>

namespace render {

// The working parts of FrameStretcher, below.
namespace stretching {

// For one axis, which source pixels each output pixel blends and with what weights, and the
// other way round, which output pixels each source pixel reaches.
struct Axis {
    struct Taps {
        int first;    // the first source pixel
        int count;    // consecutive source pixels from `first`
        int weights;  // index of the first weight in `weights`
    };
    std::vector<Taps> taps;             // one per output pixel
    std::vector<std::int16_t> weights;  // each run padded with a zero to an even length
    std::vector<int> reachBegin;        // one per source pixel: its first output pixel
    std::vector<int> reachEnd;          // and one past its last
    int maxTaps = 0;                    // the longest run

    void Build(int nSource, int nOutput);
};

// Half-open, in pixels.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

// An output area to work out again from the source rows that decide it.
struct Job {
    Box output;
};

}  // namespace stretching

// Keeps a smoothly stretched copy of the game's frames at the window's size, and on each new
// frame redoes only the output pixels that the changed source pixels reach.
//
// Each axis is handled on its own: a length kept equal is copied exactly, a longer one is
// interpolated bilinearly between pixel centres (the border pixels repeat), and a shorter one
// takes the exact coverage-weighted mean of the source pixels under each output pixel. The
// weights are fixed point and sum to exactly one, so a flat colour stays exactly flat. Updating
// part of the output gives the very same bits as stretching the whole frame again. Redoing a
// whole output of four million pixels or more shares the work among a few threads kept for it;
// everything else runs on the calling thread.
class FrameStretcher {
  public:
    // Output and frame sides beyond this are refused.
    static constexpr int kMaxSide = 16384;

    // Brings Stretched() up to date with `frame` stretched to `size` device pixels, and returns
    // the area of Stretched() that was rewritten. The first frame, a new frame size or a new
    // output size redoes everything and returns the whole rectangle; an unchanged frame returns
    // an empty region and costs one comparison. Frames in formats other than Format_RGB32 are
    // converted with convertToFormat on every call. A null frame, an empty size or a side beyond
    // kMaxSide leaves Stretched() null and returns an empty region.
    QRegion Update(const QImage& frame, QSize size);
    // The same, for a caller that knows where the frame can differ from the last one: only the
    // pixels in mayDiffer are compared. Pixels outside it must be unchanged.
    QRegion Update(const QImage& frame, QSize size, const QRegion& mayDiffer);

    // Format_RGB32 at the size of the last Update; null before the first one. An Update that
    // rewrites pixels while a copy of the image is still held copies the whole image first.
    [[nodiscard]] const QImage& Stretched() const { return m_stretched; }

    // Forgets the last frame, so the next Update redoes everything.
    void Reset() { m_bHasFrame = false; }

    // The screen density Stretched() is made for, so that it is drawn pixel for pixel on a
    // high-density screen. It is carried by the image and kept when the image is made anew.
    void SetDevicePixelRatio(qreal dRatio);

  private:
    QRegion Refuse();
    QRegion Update(const QImage& frame, QSize size, const QRegion* pMayDiffer);
    bool Prepare(QSize source, QSize size);
    QRegion Redo(const QImage& frame);
    bool FindChanges(const QImage& frame, const QRegion* pMayDiffer);
    // Compares source row y from `left` to `right`, records what changed in its tiles and takes
    // it into the last frame.
    void CompareSpan(const QImage& frame, int y, int left, int right);
    // Makes jobs of the changes in the tiles of the band being compared; false when there are
    // too many to be worth sorting out.
    bool AddTileJobs();
    void AddJob(stretching::Box changed);
    void MergeJobs();
    QRegion RunJobs();
    // Works out output rows [top, bottom) of the job into the image at `bits`, in bands, with
    // `band` to hold the rows stretched across. Shares of the work run it side by side.
    void RunRows(const stretching::Job& job, int top, int bottom, std::vector<std::int16_t>& band,
                 uchar* bits) const;
    QRgb* Previous(int y);
    [[nodiscard]] const QRgb* PreviousRow(int y) const;

    bool m_bHasFrame = false;
    QSize m_sourceSize;
    // The last frame, each row followed by a pixel of padding, and the source of every stretch.
    std::vector<QRgb> m_previous;
    stretching::Axis m_columns;
    stretching::Axis m_rows;
    // For each share of the work, the source rows that a band of output rows blends, stretched
    // across: four channels per output column with 7 fraction bits, and a row of padding.
    std::vector<std::vector<std::int16_t>> m_bands;
    QImage m_stretched;
    qreal m_dRatio = 1.0;
    std::vector<stretching::Box> m_tiles;  // the changes in each tile of the band being compared
    std::vector<stretching::Job> m_jobs;
};

}  // namespace render
