#pragma once

namespace platform {

constexpr int kRandMax = 32767;

// A rand-style generator: ints 0 to kRandMax, with one state per thread. A thread that never
// seeds draws the sequence of seed 1.
void SeedRandom(unsigned nSeed);
[[nodiscard]] int Rand();

// Where a thread may take its draws from instead of its generator (tests script them).
class IRandomSource {
  public:
    virtual ~IRandomSource() = default;
    virtual int Next() = 0;
};

// Draws of the calling thread come from pSource until it is reset with nullptr.
void SetThreadRandomSource(IRandomSource* pSource);

}  // namespace platform
