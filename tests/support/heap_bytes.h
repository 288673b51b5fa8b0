#pragma once

#include <cstddef>

namespace test {

// The bytes the program holds on its heap now, as the allocator it runs with counts them.
std::size_t HeapBytes();

// What that count may grow by over the soak test's game, from its 20th stage to its 200th,
// without a fault. The fake clock records every wait, an int each in a vector that doubles:
// 128 bytes at stage 20, 1 KiB at stage 200. The rest is the allocator's own.
extern const std::size_t kHeapSlack;

}  // namespace test
