#pragma once

#include <cstdint>
#include <memory>

namespace platform {

struct Size {
    int nWidth = 0;
    int nHeight = 0;
};

// The game's view of its main window, on the window's own thread. Once the window is gone,
// Exists() is false and posts are dropped.
class IWindow {
  public:
    virtual ~IWindow() = default;

    // The current size of the client area in window pixels.
    [[nodiscard]] virtual Size ClientSize() const = 0;
    [[nodiscard]] virtual bool Exists() const = 0;
    // Queues a message for the window; returns at once. The window handles it once the
    // operation under way is over, messages in the order they were posted.
    virtual void Post(unsigned nMsg, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // Asks for a repaint of the whole client area, without erasing; returns at once, and the
    // paint follows once the operation under way is over.
    virtual void RequestRepaint() = 0;
};

using WindowHandle = std::shared_ptr<IWindow>;

}  // namespace platform
