/*
 * Builds the parts of a file as strings that nest: samples go into a Chunk, chunks joined together
 * go into Riff, and Bytes turns the result into a QByteArray. Sizes are computed from the strings
 * passed in.
 */
#pragma once

// Wave files made byte by byte, for the tests of the sound.

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Lowest byte first: 0x1234 in 2 bytes gives 34 12. Higher bytes that do not fit are dropped.
inline std::string LittleEndian(std::uint32_t nValue, int nBytes) {
    std::string bytes;
    for (int i = 0; i < nBytes; ++i) {
        bytes += static_cast<char>((nValue >> (8 * i)) & 0xFFU);
    }
    return bytes;
}

// A chunk, padded to an even length as files have it.
inline std::string Chunk(const std::string& strTag, const std::string& body) {
    // The stored size leaves out the padding: a body of 3 bytes stores 3 but takes up 4.
    std::string chunk = strTag + LittleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2 != 0) {
        chunk += '\0';
    }
    return chunk;
}

// The extra 4 counts the "WAVE" tag.
inline std::string Riff(const std::string& chunks) {
    return "RIFF" + LittleEndian(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" +
           chunks;
}

inline std::string Format(std::uint32_t nChannels, std::uint32_t nRate, std::uint32_t nBits,
                          std::uint32_t nTag = 1) {
    // Two channels of 16 bits make 4 bytes a frame, so a rate of 44100 gives 176400 bytes a
    // second.
    const std::uint32_t nFrameBytes = nChannels * nBits / 8;
    return Chunk("fmt ", LittleEndian(nTag, 2) + LittleEndian(nChannels, 2) +
                             LittleEndian(nRate, 4) + LittleEndian(nRate * nFrameBytes, 4) +
                             LittleEndian(nFrameBytes, 2) + LittleEndian(nBits, 2));
}

inline std::string Samples16(const std::vector<int>& samples) {
    std::string bytes;
    for (int nSample : samples) {
        // The cast keeps the two's complement bits, so -1 becomes FF FF.
        bytes += LittleEndian(static_cast<std::uint32_t>(nSample), 2);
    }
    return bytes;
}

inline std::string Samples8(const std::vector<int>& samples) {
    std::string bytes;
    for (int nSample : samples) {
        bytes += static_cast<char>(nSample);
    }
    return bytes;
}

inline QByteArray Bytes(const std::string& file) {
    return {file.data(), static_cast<qsizetype>(file.size())};
}

}  // namespace test
