#include "app/x11_desktop.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace app::x11 {
namespace {

// Null on any platform but xcb, which is how the callers find out that they have nothing to do. Qt
// owns the connection, so nothing here closes it.
xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 != nullptr ? pX11->connection() : nullptr;
}

// xcb allocates replies with malloc and leaves freeing them to the caller, hence std::free as the
// deleter.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Takes ownership of a reply. A failed request gives null, which passes through for the caller to
// test and is never handed to std::free.
template <typename T>
Reply<T> Take(T* pReply) {
    return Reply<T>(pReply, &std::free);
}

// The atom of the name; with bOnlyIfKnown, none unless the server knows the name already.
xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pszName, bool bOnlyIfKnown = false) {
    // The length goes without the terminator, as the protocol counts the name's bytes. Waiting for
    // the reply makes each lookup a round trip to the server.
    const auto reply = Take(xcb_intern_atom_reply(
        pConnection,
        xcb_intern_atom(pConnection, bOnlyIfKnown ? 1 : 0,
                        static_cast<std::uint16_t>(std::strlen(pszName)), pszName),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The iterator starts at the first screen and is not advanced, so this is that screen's root.
xcb_window_t Root(xcb_connection_t* pConnection) {
    return xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data->root;
}

// Null only when the request itself fails. An absent property still gives a reply, with type none,
// format 0 and no data, and one of another type gives its real format but no data; so callers
// check the format or length before reading. The limit counts four-byte units: 4096 of them make
// 16384 bytes.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* pConnection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type) {
    return Take(xcb_get_property_reply(
        pConnection, xcb_get_property(pConnection, 0, window, property, type, 0, 4096), nullptr));
}

// The window that a running EWMH window manager names itself on, or none.
xcb_window_t SupportingWindow(xcb_connection_t* pConnection) {
    const auto reply = Property(pConnection, Root(pConnection),
                                Atom(pConnection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // The length is in bytes, so 4 is exactly one window id; less would leave nothing to read
    // below.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return XCB_WINDOW_NONE;
    }
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Whether the window manager lists the atom among the hints it supports.
bool Supports(xcb_connection_t* pConnection, xcb_atom_t atom) {
    const auto reply = Property(pConnection, Root(pConnection), Atom(pConnection, "_NET_SUPPORTED"),
                                XCB_ATOM_ATOM);
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* pAtoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // Bytes to 32-bit atoms: 12 bytes are 3 atoms. An empty list gives 0, and the search then
    // finds nothing.
    const int nAtoms = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(pAtoms, pAtoms + nAtoms, atom) != pAtoms + nAtoms;
}

// Directions defined by EWMH for the _NET_WM_MOVERESIZE message.
constexpr std::uint32_t kMoveResizeMove = 8;
constexpr std::uint32_t kMoveResizeCancel = 11;

Reply<xcb_query_pointer_reply_t> QueryPointer(xcb_connection_t* pConnection) {
    return Take(xcb_query_pointer_reply(
        pConnection, xcb_query_pointer(pConnection, Root(pConnection)), nullptr));
}

// at: where the move starts, in the server's pixels.
bool SendMoveResize(xcb_connection_t* pConnection, const QWidget& window, std::uint32_t nDirection,
                    QPoint at) {
    const xcb_atom_t moveResize = Atom(pConnection, "_NET_WM_MOVERESIZE");
    // All checks come before the pointer is let go, so a refusal leaves the grab as it was.
    if (moveResize == XCB_ATOM_NONE || !Supports(pConnection, moveResize) ||
        SupportingWindow(pConnection) == XCB_WINDOW_NONE) {
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = moveResize;
    message.data.data32[0] = static_cast<std::uint32_t>(at.x());
    message.data.data32[1] = static_cast<std::uint32_t>(at.y());
    message.data.data32[2] = nDirection;
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = 1;  // asked by an ordinary application
    // The window manager must be able to take the pointer that the press gave us.
    xcb_ungrab_pointer(pConnection, XCB_CURRENT_TIME);
    // Sent to the root with these masks, the event reaches the window manager, which listens
    // there; message.window tells it which window is meant. True below means only that the request
    // went out.
    xcb_send_event(pConnection, 0, Root(pConnection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(pConnection);
    return true;
}

// The server handles one connection's requests in order, so the query sees the button as it is
// after any move request sent before. With button 1 held, its mask bit is set and nothing is sent;
// a failed query sends nothing either.
void CancelMoveIfReleased(xcb_connection_t* pConnection, const QWidget& window) {
    const auto pointer = QueryPointer(pConnection);
    if (pointer && (pointer->mask & XCB_BUTTON_MASK_1) == 0) {
        SendMoveResize(pConnection, window, kMoveResizeCancel,
                       QPoint(pointer->root_x, pointer->root_y));
    }
}

// Qt takes a window for the one with the keyboard as soon as it hears a request to activate
// it, before the window manager has answered: it hears its own, such as the one it sends for
// every click on a window without the keyboard. A window manager may turn a request down (xfwm4
// and mutter do when the keyboard was moved to another window after the click), and then no
// focus event comes to correct Qt: every key the server sends to the window that has the
// keyboard goes to the clicked one, and is lost there. Without the requests, Qt follows the
// server's focus events alone, which come as soon as a window manager grants a request.
class ActivationRequestFilter final : public QAbstractNativeEventFilter {
  public:
    explicit ActivationRequestFilter(xcb_atom_t activeWindow) : m_activeWindow(activeWindow) {}

    // Qt's reader thread hands the event over through a queue of its own, whose ordering a
    // ThreadSanitizer build cannot see, as Qt is not built with it.
    __attribute__((no_sanitize("thread"))) bool nativeEventFilter(const QByteArray& eventType,
                                                                  void* pMessage,
                                                                  qintptr* /*pResult*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
        if ((pEvent->response_type & ~0x80) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        return reinterpret_cast<const xcb_client_message_event_t*>(pEvent)->type == m_activeWindow;
    }

  private:
    xcb_atom_t m_activeWindow;
};

}  // namespace

QString WindowManagerName() {
    xcb_connection_t* pConnection = Connection();
    if (pConnection == nullptr) {
        return {};
    }
    const xcb_window_t check = SupportingWindow(pConnection);
    if (check == XCB_WINDOW_NONE) {
        return {};
    }
    // The name sits on the manager's own check window, not on the root.
    const auto reply = Property(pConnection, check, Atom(pConnection, "_NET_WM_NAME"),
                                Atom(pConnection, "UTF8_STRING"));
    if (!reply || reply->format != 8) {
        return {};
    }
    // Property data has no terminator, so the length must be passed.
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

std::optional<QPoint> PointerPosition() {
    xcb_connection_t* pConnection = Connection();
    if (pConnection == nullptr) {
        return std::nullopt;
    }
    const auto pointer = QueryPointer(pConnection);
    if (!pointer) {
        return std::nullopt;
    }
    return QPoint(pointer->root_x, pointer->root_y);
}

bool StartWindowManagerMove(const QWidget& window, QPoint from) {
    xcb_connection_t* pConnection = Connection();
    if (pConnection == nullptr) {
        return false;
    }
    // A drag already let go of, as a flick of the mouse may be by the time its motion is read,
    // asks for no move: a window manager that takes the pointer with no button down waits for a
    // release that never comes, holding the keyboard, and not every one (xfwm4) can be called
    // off.
    if (const auto pointer = QueryPointer(pConnection);
        pointer && (pointer->mask & XCB_BUTTON_MASK_1) == 0) {
        return true;
    }
    if (!SendMoveResize(pConnection, window, kMoveResizeMove, from)) {
        return false;
    }
    // Let go already: the window manager will take the pointer with no button to wait for.
    CancelMoveIfReleased(pConnection, window);
    return true;
}

void CancelWindowManagerMoveIfReleased(const QWidget& window) {
    if (xcb_connection_t* pConnection = Connection()) {
        CancelMoveIfReleased(pConnection, window);
    }
}

void KeepOffTaskbar(QWidget& window) {
    xcb_connection_t* pConnection = Connection();
    if (pConnection == nullptr) {
        return;
    }
    // Qt keeps what it finds in the property when it writes its own states before the map.
    const std::array<xcb_atom_t, 2> states = {Atom(pConnection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              Atom(pConnection, "_NET_WM_STATE_SKIP_PAGER")};
    // Replacing drops any states already there, so this belongs before the map; afterwards the
    // window manager keeps this property. The request is only buffered here.
    xcb_change_property(pConnection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()),
                        Atom(pConnection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
}

std::optional<QPoint> ScreenOrigin(const QWidget& window) {
    xcb_connection_t* pConnection = Connection();
    // Tested before winId(), which would otherwise create a native window just to answer the
    // question.
    if (pConnection == nullptr || window.windowHandle() == nullptr) {
        return std::nullopt;
    }
    // Translates the window's own point (0, 0) into root coordinates.
    const auto reply = Take(xcb_translate_coordinates_reply(
        pConnection,
        xcb_translate_coordinates(pConnection, static_cast<xcb_window_t>(window.winId()),
                                  Root(pConnection), 0, 0),
        nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return QPoint(reply->dst_x, reply->dst_y);
}

void WriteLegacyTitle(const QWidget& window) {
    xcb_connection_t* pConnection = Connection();
    // As winId() would create the native window, a widget without one is left alone.
    if (pConnection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const QByteArray title = window.windowTitle().toUtf8();
    // With format 8 the size counts bytes, not characters: "é" counts as 2.
    xcb_change_property(pConnection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_NAME,
                        Atom(pConnection, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(title.size()), title.constData());
}

void SendRequests() {
    if (xcb_connection_t* pConnection = Connection()) {
        xcb_flush(pConnection);
    }
}

std::optional<bool> RootHasProperty(const char* pszName) {
    xcb_connection_t* pConnection = Connection();
    if (pConnection == nullptr) {
        return std::nullopt;
    }
    // Only an atom the server knows can name a property.
    const xcb_atom_t atom = Atom(pConnection, pszName, true);
    if (atom == XCB_ATOM_NONE) {
        return false;
    }
    const auto reply = Property(pConnection, Root(pConnection), atom, XCB_ATOM_ANY);
    // A reply alone proves nothing, since an absent property is answered too, with type none.
    return reply && reply->type != XCB_ATOM_NONE;
}

void FollowServerFocus() {
    xcb_connection_t* pConnection = Connection();
    if (pConnection == nullptr) {
        return;
    }
    static ActivationRequestFilter filter(Atom(pConnection, "_NET_ACTIVE_WINDOW"));
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

void ShapeWindow(const QWidget& window, const QRegion& shape) {
    xcb_connection_t* pConnection = Connection();
    if (pConnection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(static_cast<std::size_t>(shape.rectCount()));
    for (const QRect& rect : shape) {
        rectangles.push_back(
            {static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
             static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())});
    }
    xcb_shape_rectangles(pConnection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(window.winId()), 0,
                         0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(pConnection);
}

}  // namespace app::x11
