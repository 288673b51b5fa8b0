/*
 * Stands in for a window by keeping its size, existence flag, messages and repaint count behind
 * one mutex. Posts are stored first and then passed to the event log, if one is set.
 */
#include "platform/fakes/fake_window.h"

#include <string>
#include <utility>

namespace platform {

Size FakeWindow::ClientSize() const {
    std::lock_guard lock(m_mutex);
    return m_size;
}

bool FakeWindow::Exists() const {
    std::lock_guard lock(m_mutex);
    return m_bExists;
}

void FakeWindow::Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    FakeEventLog* pLog = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({nMsg, wParam, lParam});
        // The pointer is used after the lock is released, so the log must outlive any Post under
        // way. Two threads posting at once may reach the log in another order than m_messages has.
        pLog = m_pLog;
    }
    // Outside the window's lock, so that a test's hook that holds a poster up holds up no other
    // thread asking whether the window exists.
    if (pLog != nullptr) {
        pLog->Add("post " + std::to_string(nMsg) + " " + std::to_string(wParam) + " " +
                  std::to_string(lParam));
    }
}

void FakeWindow::RequestRepaint() {
    std::lock_guard lock(m_mutex);
    ++m_nRepaintRequests;
}

void FakeWindow::SetClientSize(Size size) {
    std::lock_guard lock(m_mutex);
    m_size = size;
}

void FakeWindow::Destroy() {
    std::lock_guard lock(m_mutex);
    m_bExists = false;
}

void FakeWindow::SetEventLog(FakeEventLog* pLog) {
    std::lock_guard lock(m_mutex);
    m_pLog = pLog;
}

std::vector<PostedMessage> FakeWindow::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<PostedMessage> FakeWindow::TakeMessages() {
    std::lock_guard lock(m_mutex);
    // Reading and emptying under one lock means a message posted meanwhile is neither lost nor
    // returned twice.
    return std::exchange(m_messages, {});
}

int FakeWindow::RepaintRequests() const {
    std::lock_guard lock(m_mutex);
    return m_nRepaintRequests;
}

}  // namespace platform
