#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace render {

// How many shares one big piece of drawing is split into: a few, as the machine has cores.
int SharingThreads();

// Runs work(i, nShares) for every share i, on this thread and on threads kept
// for the life of the program, and returns when all are done. A frame at 4K is shared out this way
// many times a second while the window is resized, so no thread is started for it.
void InParallel(int nShares, const std::function<void(int, int)>& work);

// Share i of nShares nearly equal shares of [begin, end).
inline std::pair<int, int> Share(int begin, int end, int i, int nShares) {
    const auto at = [&](int k) {
        return begin + static_cast<int>(std::int64_t{end - begin} * k / nShares);
    };
    return {at(i), at(i + 1)};
}

}  // namespace render
