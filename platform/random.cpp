#include "platform/random.h"

#include <cstdint>

namespace platform {
namespace {

// The classic linear congruential generator of C runtimes: 32 bits of state, 15 bits out.
thread_local std::uint32_t t_nState = 1;
thread_local IRandomSource* t_pSource = nullptr;

}  // namespace

void SeedRandom(unsigned nSeed) {
    t_nState = nSeed;
}

int Rand() {
    if (t_pSource != nullptr) {
        return t_pSource->Next();
    }
    t_nState = t_nState * 214013U + 2531011U;
    return static_cast<int>((t_nState >> 16U) & 0x7FFFU);
}

void SetThreadRandomSource(IRandomSource* pSource) {
    t_pSource = pSource;
}

}  // namespace platform
