#include "app/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "platform/key_state.h"

namespace app {

KeyFilter::KeyFilter(GameKeyHandler onGameKey, QObject* pParent)
    : QObject(pParent), m_onGameKey(std::move(onGameKey)) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            platform::KeyState().ReleaseAll();
        }
    });
}

void KeyFilter::AddWindow(QWidget* pWindow, KeepsKey keeps) {
    m_windows.push_back({pWindow, std::move(keeps)});
}

const KeyFilter::Window* KeyFilter::WindowOf(const QObject* pWatched) const {
    const QWidget* pWindow = static_cast<const QWidget*>(pWatched)->window();
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [pWindow](const Window& w) { return w.pWindow == pWindow; });
    return found != m_windows.end() ? &*found : nullptr;
}

bool KeyFilter::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    // One key event passes the window-system window first, then the widgets on its way; the
    // widget it is sent to takes it. A press passed on from a widget to its parent comes by
    // again, and means the same there.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !pWatched->isWidgetType()) {
        return QObject::eventFilter(pWatched, pEvent);
    }
    const auto& event = *static_cast<const QKeyEvent*>(pEvent);
    if (type == QEvent::KeyPress) {
        return OnPress(pWatched, event);
    }
    OnRelease(event);
    return false;
}

bool KeyFilter::OnPress(const QObject* pWatched, const QKeyEvent& event) {
    const GameKey key = GameKeyOf(event);
    if (event.nativeScanCode() != 0) {
        m_pressedAs[event.nativeScanCode()] = key.nCode;
    }
    platform::KeyState().SetKeyDown(static_cast<int>(key.nCode), true);
    const Window* pWindow = WindowOf(pWatched);
    if (pWindow == nullptr || key.action == GameAction::None) {
        return false;  // the boxes' keys, and keys the game has no part in, go their own ways
    }
    if (key.action == GameAction::Steer || key.action == GameAction::Chord) {
        return true;
    }
    if (pWindow->keeps && pWindow->keeps(event)) {
        return false;
    }
    m_onGameKey(key);
    return true;
}

void KeyFilter::OnRelease(const QKeyEvent& event) {
    unsigned nCode = GameKeyOf(event).nCode;
    const quint32 nScanCode = event.nativeScanCode();
    if (const auto pressed = m_pressedAs.find(nScanCode);
        nScanCode != 0 && pressed != m_pressedAs.end()) {
        nCode = pressed->second;
    }
    if (!event.isAutoRepeat()) {
        platform::KeyState().SetKeyDown(static_cast<int>(nCode), false);
    }
}

}  // namespace app
