/*
 * Drives the retrying device over a scripted inner device and a fake clock, to pin down when a
 * failed open is tried again. Each case moves the clock to its start, then each step advances it,
 * calls Open() and compares both the result and the inner device's transcript.
 */
#include "app/retrying_device.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <string>
#include <vector>

#include "platform/fakes/fake_clock.h"
#include "tests/support/fake_pcm_device.h"

namespace {

struct Step {
    // How long after the step before.
    int nMilliseconds;
    // False both for an attempt that failed and for one held back; only the transcript tells them
    // apart.
    bool bOpens;
    // The device's transcript after the step.
    const char* pszTranscript;
};

struct RetryCase {
    const char* pszName;
    // Ticks before the first step, on a clock that starts at 1000.
    std::vector<int> before;
    // Whether the inner device opens, attempt by attempt.
    std::deque<bool> opens;
    std::vector<Step> steps;
};

TEST(RetryingDeviceTest, OpensAgainOnlyOnceTheDelayHasPassedSinceAFailure) {
    constexpr int kDelay = static_cast<int>(app::RetryingDevice::kRetryDelayMs);
    // In the first case the second call comes 1 ms after the failure, the third at delay - 1, both
    // held back; the fourth, at exactly the delay, reaches the inner device. After a success the
    // next open goes through at once. In the second case 1000 + INT_MAX + INT_MAX - 1500 leaves
    // the clock 502 ms short of 2^32.
    const std::vector<RetryCase> cases{
        {"no server, then one",
         {},
         {false, false},
         {{0, false, "no-device"},
          {1, false, "no-device"},
          {kDelay - 2, false, "no-device"},
          {1, false, "no-device no-device"},
          {kDelay - 1, false, "no-device no-device"},
          {1, true, "no-device no-device open"},
          {0, true, "no-device no-device open open"}}},
        {"across the tick count's wrap",
         {INT_MAX, INT_MAX - 1500},
         {false},
         {{0, false, "no-device"}, {kDelay - 1, false, "no-device"}, {1, true, "no-device open"}}},
        {"a server there from the start", {}, {}, {{0, true, "open"}, {0, true, "open open"}}},
    };
    for (const RetryCase& retry : cases) {
        SCOPED_TRACE(retry.pszName);
        platform::FakeClock clock;
        for (int nTicks : retry.before) {
            clock.Advance(nTicks);
        }
        test::FakePcmDevice inner({});
        inner.SetOpens(retry.opens);
        app::RetryingDevice device(inner.Device());
        for (const Step& step : retry.steps) {
            clock.Advance(step.nMilliseconds);
            EXPECT_EQ(device.Open(), step.bOpens);
            EXPECT_EQ(inner.Transcript(), step.pszTranscript);
        }
    }
}

}  // namespace
