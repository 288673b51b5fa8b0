#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/pcm_device.h"

namespace test {

// A device that keeps a transcript of what is done to it, and that can hold a writer inside a
// write until the test lets it go on. It tells the cues apart by their samples: every sample
// of cue i is i + 1. Thread-safe; it outlives the devices that Device() hands out.
class FakePcmDevice {
  public:
    // Names the cues in the transcript, and their lengths in samples.
    struct Cue {
        std::string strName;
        std::size_t nSamples;
    };
    explicit FakePcmDevice(std::vector<Cue> cues);

    // A device that acts on this one; the player owns it.
    [[nodiscard]] std::unique_ptr<app::IPcmDevice> Device();

    // Opens fail or succeed as listed, in turn; once the list runs out, they succeed.
    void SetOpens(std::deque<bool> opens);
    // Lets nWrites more writes through; the next one waits inside Write. Writes are free until
    // the first call, and again after FreeWrites.
    void AllowWrites(std::size_t nWrites);
    void FreeWrites();
    // The next write fails, as on a stream whose server went away; the transcript says "broken".
    void BreakStream();

    // Words for what was done, oldest first: "open", "no-device" for an open that failed,
    // "flush", "close", and for the samples written in a row of one cue its name, a colon and
    // "all" for the whole cue, "part" for less, or the count for more.
    [[nodiscard]] std::string Transcript() const;
    // Waits until the transcript satisfies done; false after 20 s, against a hang.
    [[nodiscard]] bool WaitFor(const std::function<bool(const std::string&)>& done);
    // Waits until a writer waits inside Write; false after 20 s.
    [[nodiscard]] bool WaitForWaitingWriter();

  private:
    class Device;
    struct Event {
        std::string strWord;
        // The cue written, with how many samples, for a write.
        std::optional<std::size_t> cue;
        std::size_t nSamples = 0;
    };

    bool Open();
    bool Write(std::span<const std::int16_t> samples);
    // Adds a word, or samples of a cue to the ones written just before.
    void Record(std::string strWord, std::optional<std::size_t> cue = std::nullopt,
                std::size_t nSamples = 0);
    [[nodiscard]] std::string TranscriptLocked() const;

    const std::vector<Cue> m_cues;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
    std::deque<bool> m_opens;
    std::optional<std::size_t> m_nWritesAllowed;
    bool m_bWriterWaits = false;
    bool m_bBroken = false;
};

}  // namespace test
