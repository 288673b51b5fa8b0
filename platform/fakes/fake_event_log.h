#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// One record of what the fakes were given, across all of them, in the order they were given it,
// so that a test can see in which order the program reached its window and its sound output.
// Entries read "post <message> <wParam> <lParam>", "play <resource>" and "stop". Thread-safe.
class FakeEventLog {
  public:
    void Add(const std::string& strEvent) {
        std::lock_guard lock(m_mutex);
        m_events.push_back(strEvent);
    }
    [[nodiscard]] std::vector<std::string> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
};

}  // namespace platform
