/*
 * Decodes a whole wave file in one call: the chunks are parsed, the limits checked, the samples
 * widened to 16-bit stereo and then brought to the stream's rate. The returned vector owns its
 * samples, so the file's bytes are needed only during the call. The parser and limits repeat those
 * in app/wave_cue.cpp, and a rule changed in one place must change in the other for both to accept
 * the same files.
 */
#include "app/wave_decoder.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "app/pcm_device.h"

namespace app {
namespace {

constexpr std::uint32_t kMinRate = 8000;
constexpr std::uint32_t kMaxRate = 192000;
constexpr std::uint32_t kMaxSeconds = 60;

// The data member is a view into the parsed file, not a copy.
struct Wave {
    unsigned nChannels = 0;
    std::uint32_t nRate = 0;
    unsigned nBytesPerSample = 0;
    std::span<const char> data;
};

std::uint32_t LittleEndian(std::span<const char> bytes, std::size_t at, std::size_t nBytes) {
    std::uint32_t value = 0;
    for (std::size_t i = nBytes; i-- > 0;) {
        value = (value << 8U) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Checks no bounds itself; callers first make sure that the tag's bytes are there.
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
    while (file.size() - at >= kChunkHeader) {
        const std::size_t nSize = LittleEndian(file, at + 4, 4);
        const std::size_t body = at + kChunkHeader;
        const std::size_t nLeft = file.size() - body;
        if (HasTag(file, at, "fmt ")) {
            constexpr std::size_t kPcmFormatSize = 16;
            constexpr std::uint32_t kPcm = 1;
            // The size checks also cover the reads below, the last of which takes bytes 14 and 15
            // of the chunk.
            if (nSize < kPcmFormatSize || nSize > nLeft || LittleEndian(file, body, 2) != kPcm) {
                return std::nullopt;
            }
            const std::uint32_t nBits = LittleEndian(file, body + 14, 2);
            wave = Wave{
                LittleEndian(file, body + 2, 2), LittleEndian(file, body + 4, 4), nBits / 8, {}};
            if (nBits % 8 != 0) {
                return std::nullopt;
            }
        } else if (HasTag(file, at, "data")) {
            if (wave) {
                wave->data = file.subspan(body, std::min(nSize, nLeft));
            }
            return wave;
        }
        // A chunk that reaches or overruns the end leaves nothing to follow it. Otherwise a body
        // at 20 with size 5 puts the next chunk at 26.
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

// The file's frames as 16-bit stereo; a mono file gives its one channel for both.
std::vector<std::int16_t> Widen(const Wave& wave, std::size_t nFrames) {
    std::vector<std::int16_t> samples(nFrames * kStreamChannels);
    const auto* pIn = reinterpret_cast<const unsigned char*>(wave.data.data());
    const std::size_t nInSamples = nFrames * wave.nChannels;
    for (std::size_t i = 0; i < nInSamples; ++i) {
        const unsigned char* pSample = pIn + (i * wave.nBytesPerSample);
        const auto nSample = static_cast<std::int16_t>(
            wave.nBytesPerSample == 1 ? (pSample[0] - 128) * 256 : pSample[0] | (pSample[1] << 8));
        // Input sample i of a mono file fills outputs 2i and 2i + 1; stereo input is already
        // interleaved and keeps its index.
        if (wave.nChannels == 1) {
            samples[2 * i] = nSample;
            samples[2 * i + 1] = nSample;
        } else {
            samples[i] = nSample;
        }
    }
    return samples;
}

// Stereo samples at nRate frames a second, at the stream's rate instead: each frame of the
// stream lies between two of the file, and takes from each by how near it is.
std::vector<std::int16_t> Resample(std::vector<std::int16_t> in, std::uint32_t nRate) {
    if (nRate == kStreamRate) {
        return in;
    }
    const std::size_t nFrames = in.size() / kStreamChannels;
    // The 64-bit product keeps the multiplication from overflowing before the division. A file at
    // half the stream's rate gets twice its frames.
    const std::size_t nOutFrames = nFrames * std::uint64_t{kStreamRate} / nRate;
    std::vector<std::int16_t> out(nOutFrames * kStreamChannels);
    // Frame nOut of the stream is at frame nFrame of the file and nPart / kStreamRate of the
    // way to the next.
    std::size_t nFrame = 0;
    // Counts in units of 1 / kStreamRate of a file frame, all in integers, so no rounding error
    // builds up over the file.
    std::uint32_t nPart = 0;
    for (std::size_t nOut = 0; nOut < nOutFrames; ++nOut) {
        // Needs at least one frame, or nFrames - 1 would wrap; DecodeWave turns away empty data
        // beforehand.
        const std::size_t nNext = std::min(nFrame + 1, nFrames - 1);
        for (std::size_t nChannel = 0; nChannel < kStreamChannels; ++nChannel) {
            const int nFrom = in[nFrame * kStreamChannels + nChannel];
            const int nTo = in[nNext * kStreamChannels + nChannel];
            // With nFrom 100, nTo 200 and nPart a quarter of kStreamRate, the result is 125.
            out[nOut * kStreamChannels + nChannel] = static_cast<std::int16_t>(
                nFrom + static_cast<int>(static_cast<std::int64_t>(nTo - nFrom) * nPart /
                                         std::int64_t{kStreamRate}));
        }
        // Steps on by nRate / kStreamRate file frames. At twice the stream's rate nFrame moves by
        // two and nPart stays 0; at half, nFrame moves on every second pass.
        for (nPart += nRate; nPart >= kStreamRate; nPart -= kStreamRate) {
            ++nFrame;
        }
    }
    return out;
}

}  // namespace

std::vector<std::int16_t> DecodeWave(std::span<const char> file) {
    const std::optional<Wave> wave = Parse(file);
    if (!wave || !CanPlay(*wave)) {
        return {};
    }
    // Rounds down, so an incomplete frame at the end is dropped.
    const std::size_t nFrames = wave->data.size() / (wave->nChannels * wave->nBytesPerSample);
    if (nFrames == 0 || nFrames / wave->nRate >= kMaxSeconds) {
        return {};
    }
    // Widening comes first because Resample expects interleaved stereo.
    return Resample(Widen(*wave, nFrames), wave->nRate);
}

}  // namespace app
