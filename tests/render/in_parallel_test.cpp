#include "render/in_parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tests/support/system_thread_id.h"

namespace {

// Every share runs once per call, and call after call runs on the same few threads: Linux, and
// Wine, number new threads afresh, so a thread started per call would show as a new number.
TEST(InParallelTest, RunsEveryShareOnceOnThreadsItKeeps) {
    const int nShares = render::SharingThreads();
    std::mutex lock;
    std::set<long> threads;
    for (int nCall = 0; nCall < 50; ++nCall) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(nShares));
        render::InParallel(nShares, [&](int i, int n) {
            EXPECT_EQ(n, nShares);
            ++runs[static_cast<std::size_t>(i)];
            const std::lock_guard<std::mutex> guard(lock);
            threads.insert(test::SystemThreadId());
        });
        for (const auto& count : runs) {
            EXPECT_EQ(count, 1);
        }
    }
    EXPECT_LE(threads.size(), static_cast<std::size_t>(nShares));
}

// Two threads sharing work out at once both finish.
TEST(InParallelTest, CallsFromTwoThreadsAtOnceBothFinish) {
    std::atomic<int> nRuns = 0;
    const auto share = [&] {
        for (int nCall = 0; nCall < 100; ++nCall) {
            render::InParallel(4, [&](int, int) { ++nRuns; });
        }
    };
    std::thread other(share);
    share();
    other.join();
    EXPECT_EQ(nRuns, 2 * 100 * 4);
}

}  // namespace
