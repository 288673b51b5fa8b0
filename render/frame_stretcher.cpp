#include "render/frame_stretcher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/in_parallel.h"

namespace render {

using stretching::Axis;
using stretching::Box;
using stretching::Job;

namespace {

// Weights are fixed point with 14 fraction bits, and each output pixel's sum to exactly kOne.
constexpr int kWeightBits = 14;
constexpr std::int64_t kOne = 1 << kWeightBits;

// The rows stretched across keep 7 fraction bits, the most that lets a channel sit in a signed
// 16-bit lane with room to spare, and carry half of the last of those bits more, so that
// blending them down rounds without adding anything: a channel c is stored as
// (c << 7) + kAcrossHalf, at most 32704.
constexpr int kAcrossBits = 7;
constexpr int kAcrossShift = kWeightBits - kAcrossBits;
constexpr int kAcrossHalf = 1 << (kAcrossBits - 1);
constexpr int kAcrossRounding = (1 << (kAcrossShift - 1)) + (kAcrossHalf << kAcrossShift);
constexpr int kDownShift = kWeightBits + kAcrossBits;
constexpr QRgb kOpaque = 0xFF000000u;

// Changes are looked for in tiles of this many columns by this many rows.
constexpr int kTileWidth = 16;
constexpr int kTileHeight = 16;
// Past this many changed areas it is cheaper to redo the whole frame than to sort them out.
constexpr std::size_t kMaxJobs = 64;
// No change; the union of it with any box is that box.
constexpr Box kNothing{FrameStretcher::kMaxSide, FrameStretcher::kMaxSide, 0, 0};

// Output rows are worked out this many at a time, from the source rows they blend stretched
// across into a band of their own, so that no more than a band of those is ever held.
constexpr int kBandRows = 64;

// A single job at least this many output pixels big is shared out among a few threads. Jobs may
// overlap, so several never are.
constexpr std::int64_t kSharedArea = std::int64_t{1} << 22;

// Channel c of a pixel, in the order the channels lie in memory on little-endian machines; the
// vector code below depends on that order, the scalar code only on keeping it.
int Channel(QRgb pixel, int c) {
    return static_cast<int>((pixel >> (8 * c)) & 0xFFu);
}

std::int16_t Weight(std::int64_t w) {
    return static_cast<std::int16_t>(w);
}

std::int64_t Area(const Box& box) {
    return std::int64_t{box.right - box.left} * (box.bottom - box.top);
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool IsEmpty(const Box& box) {
    return box.left >= box.right;
}

#if defined(__SSE2__)
// Two consecutive 16-bit weights as one lane, as _mm_madd_epi16 pairs them.
__m128i WeightPair(const std::int16_t* w) {
    std::int32_t pair = 0;
    std::memcpy(&pair, w, sizeof pair);
    return _mm_set1_epi32(pair);
}

// One output pixel of a row stretched across, as four 32-bit channels. The taps go in pairs,
// so a run of odd length also reads the pixel after it, which its padding weight of zero
// cancels. kOnePair is for axes whose runs all have one or two taps.
template <bool kOnePair>
__m128i BlendAcross(const QRgb* row, const Axis::Taps& taps, const std::int16_t* weights) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = _mm_set1_epi32(kAcrossRounding);
    const QRgb* pixel = row + taps.first;
    const std::int16_t* w = weights + taps.weights;
    const int nPairs = kOnePair ? 1 : (taps.count + 1) / 2;
    for (int i = 0; i < nPairs; ++i) {
        const __m128i two = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel + 2 * i)), zero);
        const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, WeightPair(w + 2 * i)));
    }
    return _mm_srai_epi32(sum, kAcrossShift);
}

// Stretches output columns from `begin` two at a time, and returns where it stopped.
template <bool kOnePair>
int StretchAcrossTwos(const QRgb* row, const Axis& axis, int begin, int end, std::int16_t* out) {
    int x = begin;
    for (; x + 2 <= end; x += 2) {
        const auto i = static_cast<std::size_t>(x);
        const __m128i first = BlendAcross<kOnePair>(row, axis.taps[i], axis.weights.data());
        const __m128i second = BlendAcross<kOnePair>(row, axis.taps[i + 1], axis.weights.data());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(first, second));
    }
    return x;
}

__m128i Load(const std::int16_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

void Store(QRgb* at, __m128i four) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), four);
}
#endif

// Stretches one source row across, into output columns [begin, end) of `out`. The row must
// have one pixel of padding after its end.
void StretchAcross(const QRgb* row, const Axis& axis, int begin, int end, std::int16_t* out) {
    int x = begin;
#if defined(__SSE2__)
    x = axis.maxTaps <= 2 ? StretchAcrossTwos<true>(row, axis, x, end, out)
                          : StretchAcrossTwos<false>(row, axis, x, end, out);
#endif
    for (; x < end; ++x) {
        const Axis::Taps& taps = axis.taps[static_cast<std::size_t>(x)];
        const QRgb* pixel = row + taps.first;
        const std::int16_t* w = axis.weights.data() + taps.weights;
        for (int c = 0; c < 4; ++c) {
            int sum = kAcrossRounding;
            for (int k = 0; k < taps.count; ++k) {
                sum += Channel(pixel[k], c) * w[k];
            }
            out[4 * x + c] = static_cast<std::int16_t>(sum >> kAcrossShift);
        }
    }
}

// Output pixels [begin, end) lying `toward` / 2^15 of the way from the row stretched across at
// `upper` to the one after it: what most output rows are when the frame grows. Working in
// 16-bit lanes takes about half the instructions of BlendDown's general case.
void LerpDown(const std::int16_t* upper, std::ptrdiff_t stride, int toward, int begin, int end,
              QRgb* out) {
    const std::int16_t* lower = upper + stride;
    int x = begin;
#if defined(__SSE2__)
    const __m128i weight = _mm_set1_epi16(static_cast<std::int16_t>(toward));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    for (; x + 4 <= end; x += 4) {
        __m128i two[2];
        for (int i = 0; i < 2; ++i) {
            const __m128i from = Load(upper + 4 * x + 8 * i);
            const __m128i step =
                _mm_mulhi_epi16(_mm_sub_epi16(Load(lower + 4 * x + 8 * i), from), weight);
            two[i] = _mm_srai_epi16(_mm_add_epi16(from, _mm_add_epi16(step, step)), kAcrossBits);
        }
        Store(out + x, _mm_or_si128(_mm_packus_epi16(two[0], two[1]), opaque));
    }
#endif
    for (; x < end; ++x) {
        QRgb pixel = kOpaque;
        for (int c = 0; c < 3; ++c) {
            const int from = upper[4 * x + c];
            const int step = ((lower[4 * x + c] - from) * toward) >> 16;
            pixel |= static_cast<QRgb>((from + 2 * step) >> kAcrossBits) << (8 * c);
        }
        out[x] = pixel;
    }
}

// Blends `taps.count` consecutive rows stretched across, the first at `top`, into output
// pixels [begin, end) of `out`. There must be one row of padding after the last row, as a run
// of odd length also reads the row after it, with a weight of zero.
void BlendDown(const std::int16_t* top, std::ptrdiff_t stride, const Axis::Taps& taps,
               const std::int16_t* weights, int begin, int end, QRgb* out) {
    const std::int16_t* w = weights + taps.weights;
    if (taps.count <= 2) {
        // A two-tap run has no zero weight, so w[1] < kOne and doubled still fits 16 bits.
        LerpDown(top, stride, 2 * w[1], begin, end, out);
        return;
    }
    int x = begin;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    for (; x + 4 <= end; x += 4) {
        __m128i sum[4] = {};
        const std::int16_t* upper = top + 4 * x;
        for (int k = 0; k < taps.count; k += 2, upper += 2 * stride) {
            const __m128i pair = WeightPair(w + k);
            for (int i = 0; i < 2; ++i) {
                const __m128i a = Load(upper + 8 * i);
                const __m128i b = Load(upper + stride + 8 * i);
                sum[2 * i] =
                    _mm_add_epi32(sum[2 * i], _mm_madd_epi16(_mm_unpacklo_epi16(a, b), pair));
                sum[2 * i + 1] =
                    _mm_add_epi32(sum[2 * i + 1], _mm_madd_epi16(_mm_unpackhi_epi16(a, b), pair));
            }
        }
        const __m128i low =
            _mm_packs_epi32(_mm_srai_epi32(sum[0], kDownShift), _mm_srai_epi32(sum[1], kDownShift));
        const __m128i high =
            _mm_packs_epi32(_mm_srai_epi32(sum[2], kDownShift), _mm_srai_epi32(sum[3], kDownShift));
        Store(out + x, _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; x < end; ++x) {
        QRgb pixel = kOpaque;
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            const std::int16_t* channel = top + 4 * x + c;
            for (int k = 0; k < taps.count; ++k) {
                sum += channel[k * stride] * w[k];
            }
            pixel |= static_cast<QRgb>(sum >> kDownShift) << (8 * c);
        }
        out[x] = pixel;
    }
}

// The source pixels that output pixels [begin, end) blend: [first, end).
std::pair<int, int> SourceSpan(const Axis& axis, int begin, int end) {
    int first = axis.taps[static_cast<std::size_t>(begin)].first;
    int last = first;
    for (int d = begin; d < end; ++d) {
        const Axis::Taps& taps = axis.taps[static_cast<std::size_t>(d)];
        first = std::min(first, taps.first);
        last = std::max(last, taps.first + taps.count);
    }
    return {first, last};
}

}  // namespace

void stretching::Axis::Build(int nSource, int nOutput) {
    taps.clear();
    weights.clear();
    maxTaps = 0;
    const auto start = [this](std::int64_t first) {
        taps.push_back({static_cast<int>(first), 0, static_cast<int>(weights.size())});
    };
    // Taps of weight zero at either end of a run are left out, so that a source pixel reaches
    // only the output pixels it really shows in.
    const auto weigh = [this](std::int64_t w) {
        if (w == 0 && taps.back().count == 0) {
            ++taps.back().first;
            return;
        }
        weights.push_back(Weight(w));
        ++taps.back().count;
    };
    const std::int64_t source = nSource;
    const std::int64_t output = nOutput;
    for (std::int64_t d = 0; d < output; ++d) {
        if (output > source) {
            // The output pixel's centre, in units of 1 / (2 * output) source pixels from the
            // first source pixel's centre.
            const std::int64_t at = (2 * d + 1) * source - output;
            const std::int64_t first = at <= 0 ? 0 : at / (2 * output);
            if (at <= 0 || first >= source - 1) {
                start(std::min(first, source - 1));
                weigh(kOne);
            } else {
                const std::int64_t far = (at % (2 * output) * kOne + output) / (2 * output);
                start(first);
                weigh(kOne - far);
                weigh(far);
            }
        } else {
            // The output pixel's footprint, in units of 1 / output source pixels. Rounding the
            // running total rather than each share keeps the sum exact.
            const std::int64_t begin = d * source;
            const std::int64_t end = begin + source;
            start(begin / output);
            std::int64_t covered = 0;
            std::int64_t given = 0;
            for (std::int64_t s = begin / output; s * output < end; ++s) {
                covered += std::min(end, (s + 1) * output) - std::max(begin, s * output);
                const std::int64_t total = (covered * kOne + source / 2) / source;
                weigh(total - given);
                given = total;
            }
        }
        while (weights.back() == 0) {
            weights.pop_back();
            --taps.back().count;
        }
        if (weights.size() % 2 != 0) {
            weights.push_back(0);
        }
        maxTaps = std::max(maxTaps, taps.back().count);
    }

    reachBegin.assign(static_cast<std::size_t>(nSource), nOutput);
    reachEnd.assign(static_cast<std::size_t>(nSource), 0);
    for (int d = 0; d < nOutput; ++d) {
        const Taps& run = taps[static_cast<std::size_t>(d)];
        for (int s = run.first; s < run.first + run.count; ++s) {
            reachBegin[static_cast<std::size_t>(s)] =
                std::min(reachBegin[static_cast<std::size_t>(s)], d);
            reachEnd[static_cast<std::size_t>(s)] = d + 1;
        }
    }
}

QRegion FrameStretcher::Update(const QImage& frame, QSize size) {
    return Update(frame, size, nullptr);
}

QRegion FrameStretcher::Update(const QImage& frame, QSize size, const QRegion& mayDiffer) {
    return Update(frame, size, &mayDiffer);
}

QRegion FrameStretcher::Update(const QImage& frame, QSize size, const QRegion* pMayDiffer) {
    const auto fits = [](QSize s) {
        return !s.isEmpty() && s.width() <= kMaxSide && s.height() <= kMaxSide;
    };
    const QImage source = frame.isNull() || frame.format() == QImage::Format_RGB32
                              ? frame
                              : frame.convertToFormat(QImage::Format_RGB32);
    if (source.isNull() || !fits(source.size()) || !fits(size)) {
        return Refuse();
    }
    if (!m_bHasFrame || source.size() != m_sourceSize || size != m_stretched.size()) {
        return Prepare(source.size(), size) ? Redo(source) : Refuse();
    }
    return FindChanges(source, pMayDiffer) ? RunJobs() : Redo(source);
}

void FrameStretcher::SetDevicePixelRatio(qreal dRatio) {
    m_dRatio = dRatio;
    m_stretched.setDevicePixelRatio(dRatio);
}

QRegion FrameStretcher::Refuse() {
    m_bHasFrame = false;
    m_stretched = QImage();
    return {};
}

QRgb* FrameStretcher::Previous(int y) {
    return const_cast<QRgb*>(std::as_const(*this).PreviousRow(y));
}

const QRgb* FrameStretcher::PreviousRow(int y) const {
    return m_previous.data() + std::ptrdiff_t{y} * (m_sourceSize.width() + 1);
}

bool FrameStretcher::Prepare(QSize source, QSize size) {
    try {
        if (source != m_sourceSize || size.width() != m_stretched.width()) {
            m_columns.Build(source.width(), size.width());
        }
        if (source != m_sourceSize || size.height() != m_stretched.height()) {
            m_rows.Build(source.height(), size.height());
        }
        m_previous.resize(static_cast<std::size_t>(source.width() + 1) *
                          static_cast<std::size_t>(source.height()));
        // A share's band starts wherever its rows do.
        int nBandSource = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto [first, end] = SourceSpan(m_rows, y, std::min(y + kBandRows, size.height()));
            nBandSource = std::max(nBandSource, end - first);
        }
        m_bands.resize(static_cast<std::size_t>(SharingThreads()));
        for (std::vector<std::int16_t>& band : m_bands) {
            band.assign(static_cast<std::size_t>(nBandSource + 1) *
                            static_cast<std::size_t>(size.width()) * 4,
                        0);
        }
    } catch (const std::bad_alloc&) {
        // Near the size limit memory may run out; nothing built so far can be trusted.
        m_sourceSize = QSize();
        return false;
    }
    m_sourceSize = source;
    if (size != m_stretched.size()) {
        m_stretched = QImage(size, QImage::Format_RGB32);
        m_stretched.setDevicePixelRatio(m_dRatio);
    }
    m_bHasFrame = !m_stretched.isNull();
    return m_bHasFrame;
}

QRegion FrameStretcher::Redo(const QImage& frame) {
    const int width = m_sourceSize.width();
    for (int y = 0; y < m_sourceSize.height(); ++y) {
        std::memcpy(Previous(y), frame.constScanLine(y),
                    static_cast<std::size_t>(width) * sizeof(QRgb));
    }
    m_jobs.clear();
    m_jobs.push_back({{0, 0, m_stretched.width(), m_stretched.height()}});
    return RunJobs();
}

bool FrameStretcher::FindChanges(const QImage& frame, const QRegion* pMayDiffer) {
    m_jobs.clear();
    const int width = m_sourceSize.width();
    const int height = m_sourceSize.height();
    const QRegion everything(QRect(QPoint(0, 0), m_sourceSize));
    const QRegion& compare = pMayDiffer != nullptr ? *pMayDiffer : everything;
    // A region's rectangles lie in bands from the top down, those of a band side by side, so
    // going through the bands row by row meets the rows in order.
    const auto nTiles = static_cast<std::size_t>((width + kTileWidth - 1) / kTileWidth);
    int tileBand = -1;
    for (const QRect* first = compare.begin(); first != compare.end();) {
        const QRect* last = first;
        while (last != compare.end() && last->top() == first->top()) {
            ++last;
        }
        for (int y = std::max(first->top(), 0); y <= std::min(first->bottom(), height - 1); ++y) {
            if (y / kTileHeight != tileBand) {
                if (!AddTileJobs()) {
                    return false;
                }
                tileBand = y / kTileHeight;
                m_tiles.assign(nTiles, kNothing);
            }
            for (const QRect* rect = first; rect != last; ++rect) {
                CompareSpan(frame, y, std::max(rect->left(), 0),
                            std::min(rect->right() + 1, width));
            }
        }
        first = last;
    }
    if (!AddTileJobs()) {
        return false;
    }
    MergeJobs();
    return true;
}

void FrameStretcher::CompareSpan(const QImage& frame, int y, int left, int right) {
    if (left >= right) {
        return;
    }
    const QRgb* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + left;
    QRgb* last = Previous(y) + left;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    if (std::memcmp(row, last, bytes) == 0) {
        return;
    }
    for (int t = left / kTileWidth; t * kTileWidth < right; ++t) {
        int from = std::max(t * kTileWidth, left) - left;
        int to = std::min((t + 1) * kTileWidth, right) - left;
        if (std::memcmp(row + from, last + from,
                        static_cast<std::size_t>(to - from) * sizeof(QRgb)) == 0) {
            continue;
        }
        while (row[from] == last[from]) {
            ++from;
        }
        while (row[to - 1] == last[to - 1]) {
            --to;
        }
        Box& tile = m_tiles[static_cast<std::size_t>(t)];
        tile = Union(tile, {left + from, y, left + to, y + 1});
    }
    std::memcpy(last, row, bytes);
}

bool FrameStretcher::AddTileJobs() {
    // A change running on across tiles is one change.
    Box run = kNothing;
    for (std::size_t t = 0; t <= m_tiles.size(); ++t) {
        if (t < m_tiles.size() && !IsEmpty(m_tiles[t])) {
            run = Union(run, m_tiles[t]);
            continue;
        }
        if (!IsEmpty(run)) {
            if (m_jobs.size() == kMaxJobs) {
                return false;
            }
            AddJob(run);
            run = kNothing;
        }
    }
    m_tiles.clear();
    return true;
}

void FrameStretcher::AddJob(Box changed) {
    const auto reach = [](const Axis& axis, int begin, int end) {
        return std::pair{axis.reachBegin[static_cast<std::size_t>(begin)],
                         axis.reachEnd[static_cast<std::size_t>(end - 1)]};
    };
    const auto [left, right] = reach(m_columns, changed.left, changed.right);
    const auto [top, bottom] = reach(m_rows, changed.top, changed.bottom);
    m_jobs.push_back({{left, top, right, bottom}});
}

// Merges jobs whose joint bounds cost no more than the two apart, so that the blur around
// neighbouring changes is not worked out twice.
void FrameStretcher::MergeJobs() {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < m_jobs.size(); ++i) {
            for (std::size_t j = i + 1; j < m_jobs.size();) {
                Job& a = m_jobs[i];
                const Job& b = m_jobs[j];
                const Box joint = Union(a.output, b.output);
                if (Area(joint) > Area(a.output) + Area(b.output)) {
                    ++j;
                    continue;
                }
                a = {joint};
                m_jobs[j] = m_jobs.back();
                m_jobs.pop_back();
                merged = true;
            }
        }
    }
}

QRegion FrameStretcher::RunJobs() {
    if (m_jobs.empty()) {
        return {};
    }
    const int nThreads =
        m_jobs.size() == 1 && Area(m_jobs.front().output) >= kSharedArea ? SharingThreads() : 1;
    // Once, here: the image detaches from any copy still held on the first write access.
    uchar* const bits = m_stretched.bits();
    InParallel(nThreads, [this, bits](int share, int nShares) {
        for (const Job& job : m_jobs) {
            const auto [top, bottom] = Share(job.output.top, job.output.bottom, share, nShares);
            RunRows(job, top, bottom, m_bands[static_cast<std::size_t>(share)], bits);
        }
    });
    QRegion changed;
    for (const Job& job : m_jobs) {
        changed += QRect(job.output.left, job.output.top, job.output.right - job.output.left,
                         job.output.bottom - job.output.top);
    }
    return changed;
}

void FrameStretcher::RunRows(const Job& job, int top, int bottom, std::vector<std::int16_t>& band,
                             uchar* bits) const {
    const std::ptrdiff_t stride = std::ptrdiff_t{m_stretched.width()} * 4;
    const qsizetype bytesPerLine = m_stretched.bytesPerLine();
    const auto tapsOf = [this](int y) -> const Axis::Taps& {
        return m_rows.taps[static_cast<std::size_t>(y)];
    };
    for (int bandTop = top; bandTop < bottom; bandTop += kBandRows) {
        const int bandBottom = std::min(bandTop + kBandRows, bottom);
        const auto [first, end] = SourceSpan(m_rows, bandTop, bandBottom);
        for (int s = first; s < end; ++s) {
            StretchAcross(PreviousRow(s), m_columns, job.output.left, job.output.right,
                          band.data() + (s - first) * stride);
        }
        for (int y = bandTop; y < bandBottom; ++y) {
            BlendDown(band.data() + (tapsOf(y).first - first) * stride, stride, tapsOf(y),
                      m_rows.weights.data(), job.output.left, job.output.right,
                      reinterpret_cast<QRgb*>(bits + y * bytesPerLine));
        }
    }
}

}  // namespace render
