#pragma once

#include <cstdint>
#include <vector>

#include "platform/fakes/fake_event_log.h"
#include "platform/window.h"

namespace platform {

struct PostedMessage {
    unsigned nMsg = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool operator==(const PostedMessage&) const = default;
};

// A window that records what was posted to it and can be destroyed. It records whatever it is
// given, also once destroyed: whether the program should have posted is for the tests to judge.
class FakeWindow final : public IWindow {
  public:
    explicit FakeWindow(Size size = {684, 441}) : m_size(size) {}

    [[nodiscard]] Size ClientSize() const override;
    [[nodiscard]] bool Exists() const override;
    void Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void RequestRepaint() override;

    void SetClientSize(Size size);
    void Destroy();
    // Posts go to pLog too, from now on; nullptr stops that.
    void SetEventLog(FakeEventLog* pLog);
    // The messages posted so far, oldest first; Take also forgets them.
    [[nodiscard]] std::vector<PostedMessage> Messages() const;
    std::vector<PostedMessage> TakeMessages();
    [[nodiscard]] int RepaintRequests() const;

  private:
    Size m_size;
    bool m_bExists = true;
    std::vector<PostedMessage> m_messages;
    int m_nRepaintRequests = 0;
    FakeEventLog* m_pLog = nullptr;
};

}  // namespace platform
