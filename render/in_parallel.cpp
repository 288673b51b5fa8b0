#include "render/in_parallel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace render {
namespace {

constexpr int kMaxShares = 4;

// Threads kept for sharing out work, started as calls first need them and joined when the program
// ends.
// One call is served at a time; the caller works on shares too, so a call finishes even where no
// thread could be started.
class SharingPool {
  public:
    SharingPool() = default;
    SharingPool(const SharingPool&) = delete;
    SharingPool& operator=(const SharingPool&) = delete;

    ~SharingPool() {
        {
            const std::lock_guard guard(m_lock);
            m_bStop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

    void Run(int nShares, const std::function<void(int, int)>& work) {
        const std::lock_guard call(m_callLock);
        std::unique_lock lock(m_lock);
        StartThreads(nShares - 1);
        m_pWork = &work;
        m_nShares = nShares;
        m_nNext = 0;
        m_nUnfinished = nShares;
        lock.unlock();
        m_wake.notify_all();
        lock.lock();
        ServeShares(lock);
        m_done.wait(lock, [this] { return m_nUnfinished == 0; });
        m_pWork = nullptr;
    }

  private:
    // Starts threads up to nThreads, as far as the system lets it.
    void StartThreads(int nThreads) {
        while (m_threads.size() < static_cast<std::size_t>(nThreads)) {
            try {
                m_threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    void Serve() {
        std::unique_lock lock(m_lock);
        while (true) {
            m_wake.wait(lock, [this] { return m_bStop || HasShareLeft(); });
            if (m_bStop) {
                return;
            }
            ServeShares(lock);
        }
    }

    [[nodiscard]] bool HasShareLeft() const { return m_pWork != nullptr && m_nNext < m_nShares; }

    // Works on the call's shares until none is left to claim.
    void ServeShares(std::unique_lock<std::mutex>& lock) {
        while (HasShareLeft()) {
            const int i = m_nNext++;
            const std::function<void(int, int)>& work = *m_pWork;
            const int nShares = m_nShares;
            lock.unlock();
            work(i, nShares);
            lock.lock();
            if (--m_nUnfinished == 0) {
                m_done.notify_all();
            }
        }
    }

    std::mutex m_callLock;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;  // guarded by m_lock, as the fields below
    const std::function<void(int, int)>* m_pWork = nullptr;
    int m_nShares = 0;
    int m_nNext = 0;
    int m_nUnfinished = 0;
    bool m_bStop = false;
};

}  // namespace

int SharingThreads() {
    static const int nShares =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxShares);
    return nShares;
}

void InParallel(int nShares, const std::function<void(int, int)>& work) {
    nShares = std::clamp(nShares, 1, kMaxShares);
    if (nShares == 1) {
        work(0, 1);
        return;
    }
    static SharingPool pool;
    pool.Run(nShares, work);
}

}  // namespace render
