#pragma once

#include <QPoint>
#include <QRegion>
#include <QString>
#include <optional>

class QWidget;

namespace app::x11 {

// What the program asks of an X11 window manager, and reads back from the X server, beyond
// what Qt offers. Off X11 (or in a build without it) every call answers "nothing" or false.

// The name the running window manager gives itself; empty when none runs.
QString WindowManagerName();

// Where the pointer is, in the X server's own pixels.
std::optional<QPoint> PointerPosition();

// Asks the window manager to move window with the mouse, as if its caption had been pressed
// where the pointer was at from (the server's pixels), so that the window follows the pointer
// from there. Qt's own request names the moved window's last pointer position instead, which is
// stale when the press was on another window. False where no window manager offers such moves;
// true, asking nothing, where the button is up already.
bool StartWindowManagerMove(const QWidget& window, QPoint from);

// Calls off a move that StartWindowManagerMove asked for if the button is up by now: it was let
// go before the window manager took the pointer, which would leave the window on the pointer.
void CancelWindowManagerMoveIfReleased(const QWidget& window);

// Asks task bars and pagers to leave window out; for a window about to be mapped, since window
// managers read the request when they take a window on.
void KeepOffTaskbar(QWidget& window);

// Where the top-left corner of window's client area is on the screen, in the X server's own
// pixels, as the server has it at this moment: not where the program last asked it to go.
std::optional<QPoint> ScreenOrigin(const QWidget& window);

// Writes window's title into its legacy name property as UTF-8, for a window about to be mapped.
// Qt writes it in the encoding of the program's locale, which garbles a title beyond Latin-1
// where the locale is not UTF-8.
void WriteLegacyTitle(const QWidget& window);

// Sends the X server the requests made so far, such as a frame just painted, which Qt sends only
// when it next waits for events, after whatever else is queued.
void SendRequests();

// Whether the screen's root window carries the named property; none where the program is not on
// X11. Safe to ask from any thread.
std::optional<bool> RootHasProperty(const char* pszName);

// Makes Qt take one of the program's windows for the one with the keyboard only when the X
// server says it is. For the rest of the program's run.
void FollowServerFocus();

// Shapes window to shape, given in the X server's pixels, which are finer than the window's own
// on a scaled screen (Qt's mask is in the window's own). The window must have been created.
void ShapeWindow(const QWidget& window, const QRegion& shape);

}  // namespace app::x11
