#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/window.h"

namespace app {

// The game's handle of the main window. Messages and repaint requests reach the widget as calls
// queued on its thread, made once the operation that posted them is over; the widget detaches
// itself before it goes, and calls still queued then are dropped with it.
class QtWindow final : public platform::IWindow {
  public:
    // pOnMessage takes each posted message; pRepaint makes each repaint asked for, and requests
    // made before it has called RepaintTaken merge into one.
    template <typename Widget>
    QtWindow(Widget* pWidget, void (Widget::*pOnMessage)(unsigned, std::uintptr_t, std::intptr_t),
             void (Widget::*pRepaint)())
        : m_pWidget(pWidget),
          m_size(pWidget->size()),
          m_onMessage(
              [pWidget, pOnMessage](unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) {
                  (pWidget->*pOnMessage)(nMsg, wParam, lParam);
              }),
          m_repaint([pWidget, pRepaint] { (pWidget->*pRepaint)(); }) {}

    [[nodiscard]] platform::Size ClientSize() const override;
    [[nodiscard]] bool Exists() const override;
    void Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void RequestRepaint() override;

    // The repaint asked for is being made; the next request queues another.
    void RepaintTaken();
    // The widget's size changed.
    void SetClientSize(QSize size);
    // The widget is about to go; from now on the window is gone.
    void Detach();

  private:
    QWidget* m_pWidget;  // null once detached
    QSize m_size;
    std::function<void(unsigned, std::uintptr_t, std::intptr_t)> m_onMessage;
    std::function<void()> m_repaint;
    bool m_bRepaintPending = false;
};

}  // namespace app
