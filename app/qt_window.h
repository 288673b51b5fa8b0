#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <mutex>

#include "platform/window.h"

namespace app {

// The game's handle of the main window. The window thread attaches the widget and detaches it
// before the widget goes; any thread may post, ask for a repaint or read the client size.
class QtWindow final : public platform::IWindow {
  public:
    // onRepaint runs on the window thread for each repaint request; requests made before it
    // runs merge into one.
    QtWindow(QWidget* pWidget, std::function<void()> onRepaint);

    [[nodiscard]] platform::Size ClientSize() const override;
    [[nodiscard]] bool Exists() const override;
    void Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void RequestRepaint() override;

    // Window thread: the widget's size changed.
    void SetClientSize(QSize size);
    // Window thread: the widget is about to go; from now on the window is gone.
    void Detach();

  private:
    mutable std::mutex m_mutex;
    QWidget* m_pWidget;  // guarded by m_mutex; null once detached
    const std::function<void()> m_onRepaint;
    std::atomic<int> m_nWidth;
    std::atomic<int> m_nHeight;
    // Requests made before a paint merge into one.
    std::atomic<bool> m_bRepaintPending{false};
};

}  // namespace app
