#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <span>

namespace app {

// A cue's PCM wave file, read in the stream format (pcm_device.h) a stretch at a time as it
// plays, resampled linearly; a mono file sounds on both channels. Nothing is decoded ahead, so
// a cue costs the memory of its file, which may stay where the program's resources hold it.
// Silent for a file that is broken, a minute or longer, or of a format other than 8- or 16-bit
// PCM in one or two channels at 8 000 to 192 000 frames a second. A data chunk cut short plays
// as far as it goes.
class WaveCue {
  public:
    WaveCue() = default;
    explicit WaveCue(QByteArray file);

    // The cue's length in samples of the stream format, a whole number of frames.
    [[nodiscard]] std::size_t Samples() const { return m_nSamples; }
    // Writes the samples from sample nAt, the first of a frame, on into out, as many as fit and
    // the cue has, and returns how many it wrote.
    std::size_t Read(std::size_t nAt, std::span<std::int16_t> out) const;

  private:
    // Sample nChannel of frame nFrame of the file, widened to 16 bits.
    [[nodiscard]] int FileSample(std::size_t nFrame, std::size_t nChannel) const;

    QByteArray m_file;
    std::size_t m_nDataAt = 0;  // where the data chunk's samples start in m_file
    std::size_t m_nFrames = 0;  // the file's frames
    unsigned m_nChannels = 0;
    unsigned m_nBytesPerSample = 0;
    std::uint32_t m_nRate = 0;
    std::size_t m_nSamples = 0;
};

}  // namespace app
