/*
 * Checks that random draws, seeds and scripts stay within one thread, and that the key table holds
 * up at its limits. Draws pulls from the calling thread's sequence, so the random tests run it on
 * a second thread, then look at what the first thread draws next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/fakes/scripted_random.h"
#include "platform/key_state.h"
#include "platform/random.h"

namespace {

std::vector<int> Draws(int n) {
    std::vector<int> draws;
    draws.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        draws.push_back(platform::Rand());
    }
    return draws;
}

TEST(RandomTest, EachThreadHasItsOwnSequence) {
    platform::SeedRandom(1);
    const std::vector<int> seedOne = Draws(3);
    EXPECT_THAT(seedOne, testing::ElementsAre(41, 18467, 6334));

    // Seeding again rewinds to 41, so the draws after the join can be compared with seedOne.
    platform::SeedRandom(1);
    std::vector<int> other;
    std::thread([&other] {
        platform::SeedRandom(99);
        other = Draws(1000);
    }).join();
    // The other thread's seed and draws left this thread's sequence where it was.
    EXPECT_EQ(Draws(3), seedOne);
    // A thread that never seeds starts where seed 1 starts.
    std::vector<int> unseeded;
    std::thread([&unseeded] { unseeded = Draws(3); }).join();
    EXPECT_EQ(unseeded, seedOne);
    for (const int n : other) {
        ASSERT_GE(n, 0);
        ASSERT_LE(n, platform::kRandMax);
    }
}

TEST(RandomTest, ScriptFeedsOnlyTheThreadThatMadeIt) {
    // With seed 1, the 41 drawn after the script's scope ends shows that scripted draws used up
    // nothing of the seeded sequence.
    platform::SeedRandom(1);
    {
        platform::ScriptedRandom script({5, 6});
        std::vector<int> other;
        std::thread([&other] { other = Draws(1); }).join();
        EXPECT_THAT(other, testing::ElementsAre(41));
        // Two values serve three draws: the third yields 0 and counts as an overrun, not as used.
        EXPECT_THAT(Draws(3), testing::ElementsAre(5, 6, 0));
        EXPECT_EQ(script.Used(), 2U);
        EXPECT_EQ(script.Overruns(), 1U);
    }
    EXPECT_EQ(platform::Rand(), 41);
}

TEST(KeyStateTest, CodesOutsideTheTableAreNeverDown) {
    platform::KeyStateTable keys;
    // -1 and 256 lie just outside the codes 0 to 255.
    for (const int nKey : {-1, 256, 100000}) {
        keys.SetKeyDown(nKey, true);
        EXPECT_FALSE(keys.IsKeyDown(nKey));
    }
    keys.SetKeyDown(37, true);
    keys.SetKeyDown(255, true);
    EXPECT_TRUE(keys.IsKeyDown(37));
    EXPECT_TRUE(keys.IsKeyDown(255));
    keys.ReleaseAll();
    EXPECT_FALSE(keys.IsKeyDown(37));
}

}  // namespace
