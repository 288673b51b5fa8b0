/*
 * Checks that app::WaveCue turns a wave file into 16-bit stereo samples at 44100 frames a second
 * and gives no samples for a file it cannot play. The files are put together in memory from
 * chunks, with the sizes, rates and cuts each case needs. Decode reads a cue whole in one call,
 * and the last test holds reading in stretches against that result.
 */
#include "app/wave_cue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/support/wave_bytes.h"

namespace {

using test::Chunk;
using test::Format;
using test::LittleEndian;
using test::Riff;
using test::Samples16;
using test::Samples8;

// Samples() counts single values, not frames, and sizes the buffer, so one Read from 0 must fill
// it. For a file that cannot be played the count is 0 and the result is empty.
std::vector<std::int16_t> Decode(const std::string& file) {
    const app::WaveCue cue(test::Bytes(file));
    std::vector<std::int16_t> samples(cue.Samples());
    EXPECT_EQ(cue.Read(0, samples), samples.size());
    return samples;
}

struct DecodeCase {
    const char* pszName;
    std::string file;
    // Left and right by turns, two values for each frame at 44100.
    std::vector<std::int16_t> expected;
};

TEST(WaveCueTest, GivesTheStreamFormat) {
    const std::string stereo16 =
        Format(2, 44100, 16) + Chunk("data", Samples16({1, -2, 300, -32768}));
    // Rates below 44100 are filled in by straight lines. In the 8-bit case 128 is silence and 255
    // becomes 127 * 256 = 32512, so the right channel falls to 0 by quarters: 32512, 24384, 16256,
    // 8128. The last frame has no next one to move towards and is held for its four frames.
    const std::vector<DecodeCase> cases{
        {"16-bit stereo at the stream's rate, as it is", Riff(stereo16), {1, -2, 300, -32768}},
        {"8-bit stereo at a quarter of the rate, four frames for one, from the one to the next",
         Riff(Format(2, 11025, 8) + Chunk("data", Samples8({128, 255, 0, 128}))),
         {0, 32512, -8192, 24384, -16384, 16256, -24576, 8128, -32768, 0, -32768, 0, -32768, 0,
          -32768, 0}},
        {"16-bit mono at half the rate, on both channels",
         Riff(Format(1, 22050, 16) + Chunk("data", Samples16({1000, -1000}))),
         {1000, 1000, 0, 0, -1000, -1000, -1000, -1000}},
        {"other chunks before and after, one of odd length",
         Riff(Chunk("LIST", "abc") + Format(2, 44100, 16) + Chunk("fact", "1234") +
              Chunk("data", Samples16({5, 6})) + Chunk("id3 ", "x")),
         {5, 6}},
        {"a data chunk cut short plays its whole frames",
         [&] {
             // Five of the eight data bytes are left, though the chunk still states eight: one
             // frame of four bytes plays and the odd byte is dropped.
             std::string file = Riff(stereo16);
             file.resize(file.size() - 3);
             return file;
         }(),
         {1, -2}},
    };
    for (const DecodeCase& decode : cases) {
        EXPECT_EQ(Decode(decode.file), decode.expected) << decode.pszName;
    }
}

TEST(WaveCueTest, GivesNothingForWhatItCannotPlay) {
    const std::string data = Chunk("data", Samples16({1, 2, 3, 4}));
    const std::string good = Riff(Format(2, 44100, 16) + data);
    // Several cases are cut or altered from this file; if it did not play, they would come out
    // empty for the wrong reason.
    ASSERT_FALSE(Decode(good).empty());
    // The cuts at 30 and 34 fall inside the format fields, which run from byte 20 to 36. The chunk
    // size 0xFFFFFFFF, rounded up to even in 32 bits, would wrap to 0 and let the data behind it
    // be found.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"only the RIFF header", good.substr(0, 12)},
        {"cut inside the format chunk", good.substr(0, 30)},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not a wave", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"no format chunk", Riff(data)},
        {"the data before the format", Riff(data + Format(2, 44100, 16))},
        {"no data chunk", Riff(Format(2, 44100, 16))},
        {"no frames", Riff(Format(2, 44100, 16) + Chunk("data", ""))},
        {"less than a frame", Riff(Format(2, 44100, 16) + Chunk("data", "ab"))},
        {"a format chunk too short", Riff(Chunk("fmt ", std::string(14, '\1')) + data)},
        {"a format chunk longer than the file", Riff(Format(2, 44100, 16)).substr(0, 34)},
        {"floating point", Riff(Format(2, 44100, 32, 3) + data)},
        {"24-bit", Riff(Format(2, 44100, 24) + data)},
        {"12-bit", Riff(Format(2, 44100, 12) + data)},
        {"no channels", Riff(Format(0, 44100, 16) + data)},
        {"three channels", Riff(Format(3, 44100, 16) + data)},
        {"no frames a second", Riff(Format(2, 0, 16) + data)},
        {"too slow", Riff(Format(2, 7999, 16) + data)},
        {"too fast", Riff(Format(2, 192001, 16) + data)},
        {"a minute long", Riff(Format(1, 8000, 8) + Chunk("data", std::string(480000, '\x80')))},
        {"a chunk size past the end before the data",
         Riff(Format(2, 44100, 16) + "LIST" + LittleEndian(0xFFFFFFFFU, 4) + data)},
    };
    for (const auto& [pszName, file] : cases) {
        EXPECT_TRUE(Decode(file).empty()) << pszName;
    }
}

// A cue is read as it plays, a stretch at a time from wherever the last one ended: the same
// samples as read whole, and nothing past its end.
TEST(WaveCueTest, ReadsInStretchesWhatItReadsWhole) {
    std::vector<int> bytes;
    for (int i = 0; i < 1001; ++i) {
        bytes.push_back((i * 37) % 256);
    }
    // The second file ends in half a frame, 1001 samples being 500 frames and one over. Its rate
    // does not divide 44100, so a stretch can start between two source frames.
    for (const std::string& file : {Riff(Format(1, 11025, 8) + Chunk("data", Samples8(bytes))),
                                    Riff(Format(2, 32000, 16) + Chunk("data", Samples16(bytes)))}) {
        const std::vector<std::int16_t> whole = Decode(file);
        ASSERT_FALSE(whole.empty());
        const app::WaveCue cue(test::Bytes(file));
        // Even numbers, so that a stretch starts on the left channel; 882 samples are 10
        // milliseconds.
        for (const std::size_t nStretch : {2U, 6U, 882U}) {
            std::vector<std::int16_t> stretch(nStretch);
            std::vector<std::int16_t> read;
            // Moves on by the full stretch whatever Read returned, so a short read before the end
            // shows up as missing samples.
            for (std::size_t at = 0; at < cue.Samples(); at += nStretch) {
                const std::size_t n = cue.Read(at, stretch);
                read.insert(read.end(), stretch.begin(),
                            stretch.begin() + static_cast<std::ptrdiff_t>(n));
            }
            EXPECT_EQ(read, whole) << nStretch;
            EXPECT_EQ(cue.Read(cue.Samples(), stretch), 0U);
        }
    }
}

}  // namespace
