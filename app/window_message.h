#pragma once

#include <QEvent>
#include <cstdint>

namespace app {

// A message the game posted to the main window, carried through the window thread's queue.
class WindowMessageEvent final : public QEvent {
  public:
    WindowMessageEvent(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam)
        : QEvent(EventType()), m_nMsg(nMsg), m_wParam(wParam), m_lParam(lParam) {}

    static QEvent::Type EventType();

    [[nodiscard]] unsigned Msg() const { return m_nMsg; }
    [[nodiscard]] std::uintptr_t WParam() const { return m_wParam; }
    [[nodiscard]] std::intptr_t LParam() const { return m_lParam; }

  private:
    unsigned m_nMsg;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
};

}  // namespace app
