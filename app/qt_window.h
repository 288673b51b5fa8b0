#pragma once

#include <QWidget>
#include <atomic>
#include <mutex>

#include "platform/window.h"

namespace app {

// The signal a repaint request sends the window across threads.
class RepaintRelay final : public QObject {
    Q_OBJECT

  signals:
    void Requested();
};

// The game's handle of the main window. The window thread attaches the widget and detaches it
// before the widget goes; any thread may post, ask for a repaint or read the client size.
class QtWindow final : public platform::IWindow {
  public:
    // Messages reach the widget as WindowMessageEvent on the window thread.
    explicit QtWindow(QWidget* pWidget);

    // Each repaint request calls the widget's pRepaint on the window thread; requests made
    // before it has called RepaintTaken merge into one.
    template <typename Widget>
    void OnRepaintRequest(Widget* pWidget, void (Widget::*pRepaint)()) {
        QObject::connect(&m_repaintRelay, &RepaintRelay::Requested, pWidget, pRepaint,
                         Qt::QueuedConnection);
    }

    [[nodiscard]] platform::Size ClientSize() const override;
    [[nodiscard]] bool Exists() const override;
    void Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void RequestRepaint() override;

    // Window thread: the repaint asked for is being made; the next request queues another.
    void RepaintTaken();
    // Window thread: the widget's size changed.
    void SetClientSize(QSize size);
    // Window thread: the widget is about to go; from now on the window is gone.
    void Detach();

  private:
    mutable std::mutex m_mutex;
    QWidget* m_pWidget;  // guarded by m_mutex; null once detached
    std::atomic<int> m_nWidth;
    std::atomic<int> m_nHeight;
    // Requests made before a paint merge into one.
    std::atomic<bool> m_bRepaintPending{false};
    // Emitted on the loop thread; Qt queues the call to the window thread itself, carrying no
    // data of ours across.
    RepaintRelay m_repaintRelay;
};

}  // namespace app
