/*
 * Reads the header of each cue's WAV file field by field and holds it against a table of formats
 * and lengths. The sizes must agree with one another, with the file's real size and with the
 * expected frame count.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>
#include <array>
#include <cstdint>

#include "game/sound_player.h"
#include "tests/support/cue_resource.h"

namespace {

struct WaveCase {
    int nResource;
    std::uint16_t nChannels;
    std::uint32_t nSampleRate;
    std::uint16_t nBits;
    // One frame holds a sample for every channel.
    std::uint32_t nFrames;
};

// A cue plays until the next one cuts it off, so its length is part of the game.
constexpr std::array<WaveCase, 4> kWaves{{
    {game::IDR_WAVE_HIT, 2, 11025, 8, 43829},
    {game::IDR_WAVE_PADDLE, 2, 11025, 8, 52472},
    {game::IDR_WAVE_CORRECT, 2, 44100, 16, 111472},
    {game::IDR_WAVE_WRONG, 2, 44100, 16, 37423},
}};

// Does no bounds check: the caller makes sure that the whole value lies within the bytes.
template <typename T>
T LittleEndianAt(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

TEST(SoundResourceTest, EveryCueIsPlainPcmOfItsOwnFormatAndLength) {
    for (const WaveCase& wave : kWaves) {
        SCOPED_TRACE(wave.nResource);
        const QByteArray bytes = tests::CueResource(wave.nResource);
        constexpr qsizetype kHeaderSize = 44;
        // Fatal, since the reads below go up to the header's last byte.
        ASSERT_GE(bytes.size(), kHeaderSize);

        EXPECT_EQ(bytes.first(4), "RIFF");
        EXPECT_EQ(LittleEndianAt<std::uint32_t>(bytes, 4),
                  static_cast<std::uint32_t>(bytes.size() - 8));
        EXPECT_EQ(bytes.sliced(8, 8), "WAVEfmt ");
        EXPECT_EQ(LittleEndianAt<std::uint32_t>(bytes, 16), 16U);
        EXPECT_EQ(LittleEndianAt<std::uint16_t>(bytes, 20), 1U) << "PCM";
        EXPECT_EQ(LittleEndianAt<std::uint16_t>(bytes, 22), wave.nChannels);
        EXPECT_EQ(LittleEndianAt<std::uint32_t>(bytes, 24), wave.nSampleRate);
        // Two channels of 8 bits make 2 bytes a frame, two of 16 bits make 4.
        const unsigned nFrameBytes = wave.nChannels * wave.nBits / 8U;
        EXPECT_EQ(LittleEndianAt<std::uint32_t>(bytes, 28), wave.nSampleRate * nFrameBytes);
        EXPECT_EQ(LittleEndianAt<std::uint16_t>(bytes, 32), nFrameBytes);
        EXPECT_EQ(LittleEndianAt<std::uint16_t>(bytes, 34), wave.nBits);
        EXPECT_EQ(bytes.sliced(36, 4), "data");
        // The samples run to the end of the file, with no chunk after them. For the hit, 43829
        // frames of 2 bytes give 87658, in a file of 87702.
        EXPECT_EQ(LittleEndianAt<std::uint32_t>(bytes, 40),
                  static_cast<std::uint32_t>(bytes.size() - kHeaderSize));
        EXPECT_EQ(LittleEndianAt<std::uint32_t>(bytes, 40), wave.nFrames * nFrameBytes);
    }
}

}  // namespace
