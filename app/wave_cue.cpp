/*
 * Parses the wave file once, in the constructor, down to an offset and a few counts, then computes
 * stream samples on demand by interpolating between neighbouring file frames. The sample count
 * stays 0 when parsing or a limit check fails, so Read returns before it touches the file. Read
 * keeps no position of its own: the caller passes the sample it has reached.
 */
#include "app/wave_cue.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "app/pcm_device.h"

namespace app {
namespace {

constexpr std::uint32_t kMinRate = 8000;
constexpr std::uint32_t kMaxRate = 192000;
constexpr std::uint32_t kMaxSeconds = 60;

struct Wave {
    unsigned nChannels = 0;
    std::uint32_t nRate = 0;
    unsigned nBytesPerSample = 0;
    std::span<const char> data;
};

// Works from the highest byte down: 0x44 0xAC gives 0xAC44, or 44100. The cast stops bytes from
// 0x80 up from being sign-extended. The caller makes sure the bytes lie inside the span.
std::uint32_t LittleEndian(std::span<const char> bytes, std::size_t at, std::size_t nBytes) {
    std::uint32_t value = 0;
    for (std::size_t i = nBytes; i-- > 0;) {
        value = (value << 8U) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

bool HasTag(std::span<const char> bytes, std::size_t at, std::string_view tag) {
    return std::string_view(bytes.data() + at, tag.size()) == tag;
}

// The format chunk and the data chunk, in that order, among any other chunks.
std::optional<Wave> Parse(std::span<const char> file) {
    constexpr std::size_t kRiffHeader = 12;
    constexpr std::size_t kChunkHeader = 8;
    if (file.size() < kRiffHeader || !HasTag(file, 0, "RIFF") || !HasTag(file, 8, "WAVE")) {
        return std::nullopt;
    }
    std::optional<Wave> wave;
    std::size_t at = kRiffHeader;
    // The subtraction cannot wrap, because at never passes the end: the check at the foot of the
    // loop leaves at least one byte after the chunk, enough for the padding.
    while (file.size() - at >= kChunkHeader) {
        const std::size_t nSize = LittleEndian(file, at + 4, 4);
        const std::size_t body = at + kChunkHeader;
        const std::size_t nLeft = file.size() - body;
        if (HasTag(file, at, "fmt ")) {
            constexpr std::size_t kPcmFormatSize = 16;
            constexpr std::uint32_t kPcm = 1;
            if (nSize < kPcmFormatSize || nSize > nLeft || LittleEndian(file, body, 2) != kPcm) {
                return std::nullopt;
            }
            const std::uint32_t nBits = LittleEndian(file, body + 14, 2);
            wave = Wave{
                LittleEndian(file, body + 2, 2), LittleEndian(file, body + 4, 4), nBits / 8, {}};
            // Division alone would let 12 bits through as one byte per sample.
            if (nBits % 8 != 0) {
                return std::nullopt;
            }
        } else if (HasTag(file, at, "data")) {
            // A data chunk ahead of the format chunk finds wave unset, and the empty result goes
            // back.
            if (wave) {
                wave->data = file.subspan(body, std::min(nSize, nLeft));
            }
            return wave;
        }
        if (nSize >= nLeft) {
            break;
        }
        // Chunks start on even offsets.
        at = body + nSize + (nSize % 2);
    }
    return std::nullopt;
}

bool CanPlay(const Wave& wave) {
    const bool bChannels = wave.nChannels == 1 || wave.nChannels == 2;
    const bool bBits = wave.nBytesPerSample == 1 || wave.nBytesPerSample == 2;
    return bChannels && bBits && wave.nRate >= kMinRate && wave.nRate <= kMaxRate;
}

}  // namespace

WaveCue::WaveCue(QByteArray file) : m_file(std::move(file)) {
    const std::optional<Wave> wave =
        Parse(std::span(m_file.constData(), static_cast<std::size_t>(m_file.size())));
    // CanPlay rules out zero channels, bytes and rate, which the divisions below depend on.
    if (!wave || !CanPlay(*wave)) {
        return;
    }
    const std::size_t nFrames = wave->data.size() / (wave->nChannels * wave->nBytesPerSample);
    // Whole seconds are compared: at 8000 frames a second, 479999 frames give 59 and pass, 480000
    // give 60 and do not.
    if (nFrames == 0 || nFrames / wave->nRate >= kMaxSeconds) {
        return;
    }
    // An offset, unlike a pointer, stays right when the cue is copied or moved.
    m_nDataAt = static_cast<std::size_t>(wave->data.data() - m_file.constData());
    m_nFrames = nFrames;
    m_nChannels = wave->nChannels;
    m_nBytesPerSample = wave->nBytesPerSample;
    m_nRate = wave->nRate;
    // Rounding down to whole frames keeps each position Read computes before the file's last frame
    // ends.
    m_nSamples =
        static_cast<std::size_t>(nFrames * std::uint64_t{kStreamRate} / m_nRate) * kStreamChannels;
}

int WaveCue::FileSample(std::size_t nFrame, std::size_t nChannel) const {
    // A mono file gives its one channel for both.
    const std::size_t nSample = (nFrame * m_nChannels) + (m_nChannels == 1 ? 0 : nChannel);
    const auto* pSample = reinterpret_cast<const unsigned char*>(m_file.constData()) + m_nDataAt +
                          (nSample * m_nBytesPerSample);
    // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512; 16-bit
    // ones are signed, low byte first.
    return m_nBytesPerSample == 1 ? (pSample[0] - 128) * 256
                                  : static_cast<std::int16_t>(pSample[0] | (pSample[1] << 8));
}

std::size_t WaveCue::Read(std::size_t nAt, std::span<std::int16_t> out) const {
    const std::size_t nCount = nAt >= m_nSamples ? 0
                                                 : std::min(out.size(), m_nSamples - nAt) /
                                                       kStreamChannels * kStreamChannels;
    // Each frame of the stream lies between two of the file, and takes from each by how near
    // it is: nPart / kStreamRate of the way from frame nFrame of the file to the next.
    for (std::size_t i = 0; i < nCount; i += kStreamChannels) {
        // Computed from the absolute sample number, so consecutive reads join without a seam or
        // drift.
        const std::uint64_t nPosition = std::uint64_t{(nAt + i) / kStreamChannels} * m_nRate;
        const auto nFrame = static_cast<std::size_t>(nPosition / kStreamRate);
        const auto nPart = static_cast<std::int64_t>(nPosition % kStreamRate);
        // The last frame has no successor and blends with itself.
        const std::size_t nNext = std::min(nFrame + 1, m_nFrames - 1);
        for (std::size_t nChannel = 0; nChannel < kStreamChannels; ++nChannel) {
            const int nFrom = FileSample(nFrame, nChannel);
            const int nTo = FileSample(nNext, nChannel);
            out[i + nChannel] = static_cast<std::int16_t>(
                nFrom + static_cast<int>((nTo - nFrom) * nPart / std::int64_t{kStreamRate}));
        }
    }
    return nCount;
}

}  // namespace app
