#include "platform/fakes/fake_window.h"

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
    std::lock_guard lock(m_mutex);
    if (m_bExists) {
        m_messages.push_back({nMsg, wParam, lParam});
    }
}

void FakeWindow::RequestRepaint() {
    std::lock_guard lock(m_mutex);
    if (m_bExists) {
        ++m_nRepaintRequests;
    }
}

void FakeWindow::SetClientSize(Size size) {
    std::lock_guard lock(m_mutex);
    m_size = size;
}

void FakeWindow::Destroy() {
    std::lock_guard lock(m_mutex);
    m_bExists = false;
}

std::vector<PostedMessage> FakeWindow::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<PostedMessage> FakeWindow::TakeMessages() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_messages, {});
}

int FakeWindow::RepaintRequests() const {
    std::lock_guard lock(m_mutex);
    return m_nRepaintRequests;
}

}  // namespace platform
