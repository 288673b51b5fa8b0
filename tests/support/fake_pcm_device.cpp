/*
 * Forwards a player's device calls to a shared fake, which logs them as events and renders them as
 * text for the test to compare. The writing thread runs Open and Write while the test thread
 * scripts failures, limits writes and waits. One mutex guards the script and the events, and one
 * condition variable carries news both ways: new events and a held writer to the test, a new write
 * allowance to the writer. Record takes the mutex itself, so it is called with the mutex free.
 */
#include "tests/support/fake_pcm_device.h"

#include <chrono>
#include <utility>

namespace test {
namespace {

constexpr std::chrono::seconds kHang{20};

}  // namespace

class FakePcmDevice::Device final : public app::IPcmDevice {
  public:
    explicit Device(FakePcmDevice& fake) : m_fake(fake) {}

    bool Open() override { return m_fake.Open(); }
    bool Write(std::span<const std::int16_t> samples) override { return m_fake.Write(samples); }
    void Flush() override { m_fake.Record("flush"); }
    void Close() override { m_fake.Record("close"); }

  private:
    FakePcmDevice& m_fake;
};

FakePcmDevice::FakePcmDevice(std::vector<Cue> cues) : m_cues(std::move(cues)) {}

std::unique_ptr<app::IPcmDevice> FakePcmDevice::Device() {
    // The word class is needed because this function's own name hides the nested type.
    return std::make_unique<class Device>(*this);
}

void FakePcmDevice::SetOpens(std::deque<bool> opens) {
    std::lock_guard lock(m_mutex);
    m_opens = std::move(opens);
}

void FakePcmDevice::AllowWrites(std::size_t nWrites) {
    {
        std::lock_guard lock(m_mutex);
        m_nWritesAllowed = nWrites;
    }
    m_changed.notify_all();
}

void FakePcmDevice::FreeWrites() {
    {
        std::lock_guard lock(m_mutex);
        m_nWritesAllowed.reset();
    }
    m_changed.notify_all();
}

void FakePcmDevice::BreakStream() {
    // A write already held inside Write has passed the check of this flag and still succeeds; the
    // one after it fails.
    std::lock_guard lock(m_mutex);
    m_bBroken = true;
}

std::string FakePcmDevice::Transcript() const {
    std::lock_guard lock(m_mutex);
    return TranscriptLocked();
}

bool FakePcmDevice::WaitFor(const std::function<bool(const std::string&)>& done) {
    std::unique_lock lock(m_mutex);
    // done runs with m_mutex held, so it must judge by the text it is given; calling Transcript()
    // from it would lock the mutex a second time.
    return m_changed.wait_for(lock, kHang, [&] { return done(TranscriptLocked()); });
}

bool FakePcmDevice::WaitForWaitingWriter() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kHang, [this] { return m_bWriterWaits; });
}

bool FakePcmDevice::Open() {
    bool bOpens = true;
    {
        std::lock_guard lock(m_mutex);
        if (!m_opens.empty()) {
            bOpens = m_opens.front();
            m_opens.pop_front();
        }
    }
    Record(bOpens ? "open" : "no-device");
    return bOpens;
}

bool FakePcmDevice::Write(std::span<const std::int16_t> samples) {
    bool bBroken = false;
    {
        std::lock_guard lock(m_mutex);
        // Reading the flag also clears it, so one BreakStream fails one write. That write returns
        // before the allowance is touched and uses none of it.
        bBroken = std::exchange(m_bBroken, false);
    }
    if (bBroken) {
        Record("broken");
        return false;
    }
    // The first sample stands for the whole write: 1 means cue 0, 3 means cue 2. A value outside
    // the cue list would make at() throw when the transcript is built.
    const auto cue = samples.empty() ? std::nullopt
                                     : std::optional(static_cast<std::size_t>(samples.front() - 1));
    // Recorded before the wait below, so the transcript already shows a write that is still being
    // held.
    Record("", cue, samples.size());
    std::unique_lock lock(m_mutex);
    // No value means unlimited, zero means hold. After AllowWrites(2), two writes bring the count
    // to 0 and the third waits here.
    if (m_nWritesAllowed && *m_nWritesAllowed == 0) {
        m_bWriterWaits = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_nWritesAllowed || *m_nWritesAllowed > 0; });
        m_bWriterWaits = false;
    }
    if (m_nWritesAllowed) {
        --*m_nWritesAllowed;
    }
    return true;
}

void FakePcmDevice::Record(std::string strWord, std::optional<std::size_t> cue,
                           std::size_t nSamples) {
    {
        std::lock_guard lock(m_mutex);
        // Two writes of cue 0 with 100 and 50 samples become one event of 150. A flush between
        // them has no cue, so the second write then starts an event of its own.
        if (cue && !m_events.empty() && m_events.back().cue == cue) {
            m_events.back().nSamples += nSamples;
        } else {
            m_events.push_back({std::move(strWord), cue, nSamples});
        }
    }
    m_changed.notify_all();
}

std::string FakePcmDevice::TranscriptLocked() const {
    std::string strText;
    for (const Event& event : m_events) {
        if (!strText.empty()) {
            strText += ' ';
        }
        if (!event.cue) {
            strText += event.strWord;
            continue;
        }
        const Cue& cue = m_cues.at(*event.cue);
        strText += cue.strName + ':';
        // For a cue of 300 samples, 300 give "all", 120 give "part" and 450 give "450".
        if (event.nSamples == cue.nSamples) {
            strText += "all";
        } else if (event.nSamples < cue.nSamples) {
            strText += "part";
        } else {
            strText += std::to_string(event.nSamples);
        }
    }
    return strText;
}

}  // namespace test
