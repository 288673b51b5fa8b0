#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One record of what the fakes were given, across all of them, in the order they were given it,
// so that a test can see in which order the program reached its window and its sound output.
// Entries read "post <message> <wParam> <lParam>", "play <resource>" and "stop". Thread-safe.
class FakeEventLog {
  public:
    void Add(const std::string& strEvent) {
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard lock(m_mutex);
            m_events.push_back(strEvent);
            hook = m_hook;
        }
        if (hook) {
            hook(strEvent);
        }
    }
    // From now on hook also sees each event, on the thread that gives it, as it is given.
    void SetHook(std::function<void(const std::string&)> hook) {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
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
    std::function<void(const std::string&)> m_hook;
};

}  // namespace platform
