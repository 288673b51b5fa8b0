/*
 * Stands in for a real window: posts pile up as records, repaint requests as a count, and size and
 * existence are what the test last set.
 */
#include "platform/fakes/fake_window.h"

#include <string>
#include <utility>

namespace platform {

Size FakeWindow::ClientSize() const {
    return m_size;
}

bool FakeWindow::Exists() const {
    return m_bExists;
}

void FakeWindow::Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
    m_messages.push_back({nMsg, wParam, lParam});
    // The log entry is an extra copy: message 1026 with 0 and 1 reads "post 1026 0 1".
    if (m_pLog != nullptr) {
        m_pLog->Add("post " + std::to_string(nMsg) + " " + std::to_string(wParam) + " " +
                    std::to_string(lParam));
    }
}

void FakeWindow::RequestRepaint() {
    ++m_nRepaintRequests;
}

void FakeWindow::SetClientSize(Size size) {
    m_size = size;
}

void FakeWindow::Destroy() {
    m_bExists = false;
}

void FakeWindow::SetEventLog(FakeEventLog* pLog) {
    m_pLog = pLog;
}

std::vector<PostedMessage> FakeWindow::Messages() const {
    return m_messages;
}

std::vector<PostedMessage> FakeWindow::TakeMessages() {
    // The exchange leaves an empty list behind, so the next call returns just what was posted
    // since.
    return std::exchange(m_messages, {});
}

int FakeWindow::RepaintRequests() const {
    return m_nRepaintRequests;
}

}  // namespace platform
