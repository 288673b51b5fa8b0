#include "render/in_parallel.h"

#include <QThreadPool>
#include <algorithm>
#include <latch>
#include <thread>

namespace render {
namespace {

constexpr int kMaxShares = 4;

// Kept apart from Qt's global pool, which others may fill with work that waits.
class SharingPool : public QThreadPool {
  public:
    SharingPool() {
        setMaxThreadCount(kMaxShares - 1);
        // Idle threads stay: the next frame needs them again soon.
        setExpiryTimeout(-1);
    }
};

}  // namespace

int SharingThreads() {
    static const int nShares =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxShares);
    return nShares;
}

void InParallel(int nShares, const std::function<void(int, int)>& work) {
    nShares = std::clamp(nShares, 1, kMaxShares);
    std::latch done(nShares - 1);
    static SharingPool pool;
    for (int i = 1; i < nShares; ++i) {
        pool.start([&work, &done, i, nShares] {
            work(i, nShares);
            done.count_down();
        });
    }
    work(0, nShares);
    done.wait();
}

}  // namespace render
