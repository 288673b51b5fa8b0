/*
 * Watches key events on their way to the program's widgets and records them in the shared
 * key-state table. A press stores its code both in the table and under its scan code, and the
 * matching release looks that code up again. Paddle-key presses in registered windows stop here;
 * everything else travels on.
 */
#include "app/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "app/virtual_keys.h"
#include "game/key_codes.h"
#include "platform/key_state.h"

namespace app {

bool IsPaddleKey(unsigned nVirtualKey) {
    return nVirtualKey == game::kVkLeft || nVirtualKey == game::kVkRight ||
           nVirtualKey == game::kVkA || nVirtualKey == game::kVkD;
}

KeyFilter::KeyFilter(QObject* pParent) : QObject(pParent) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            // Keys let go while another program is active send no release here and would stay down
            // in the table.
            platform::KeyState().ReleaseAll();
        }
    });
}

void KeyFilter::AddWindow(QWidget* pWindow) {
    m_windows.emplace_back(pWindow);
}

bool KeyFilter::IsOurs(const QObject* pWatched) const {
    if (!pWatched->isWidgetType()) {
        return false;
    }
    const QWidget* pWindow = static_cast<const QWidget*>(pWatched)->window();
    // A destroyed window leaves a null pointer in the list, which matches nothing.
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [pWindow](const QPointer<QWidget>& p) { return p == pWindow; });
}

bool KeyFilter::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return QObject::eventFilter(pWatched, pEvent);
    }
    // One key event passes every object on its way; each object sees it, the table needs it once.
    if (!pWatched->isWidgetType()) {
        return QObject::eventFilter(pWatched, pEvent);
    }
    const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
    const quint32 nScanCode = pKey->nativeScanCode();
    unsigned nKey = VirtualKeyOf(*pKey);
    if (type == QEvent::KeyPress) {
        // Zero means no scan code is known; storing it would mix up unrelated keys.
        if (nScanCode != 0) {
            m_pressedAs[nScanCode] = nKey;
        }
        platform::KeyState().SetKeyDown(static_cast<int>(nKey), true);
        return IsPaddleKey(nKey) && IsOurs(pWatched);
    }
    if (const auto pressed = m_pressedAs.find(nScanCode);
        nScanCode != 0 && pressed != m_pressedAs.end()) {
        nKey = pressed->second;
    }
    // Auto-repeat can send releases while the key is still held; counting them would make a held
    // paddle key flicker.
    if (!pKey->isAutoRepeat()) {
        platform::KeyState().SetKeyDown(static_cast<int>(nKey), false);
    }
    return QObject::eventFilter(pWatched, pEvent);
}

}  // namespace app
