#pragma once

#include <QByteArray>

class QWidget;

namespace app::native {

// What the main window takes from the window system's own means, where the program's platform
// has them; the same calls elsewhere do what the desktops there offer instead.

// Gives window the program's icon with its drawn sizes up to nLargest pixels. On Windows the
// icon resource of the executable, at the sizes the system asks for, as the window's large and
// small icon; the window is created for it.
void SetProgramIcon(QWidget& window, int nLargest);

// Adds the About item at the end of window's system menu, after a separator, on Windows;
// desktops elsewhere give programs no system menu to extend, and F1 stands in for it there.
// The window is created for it.
void AddAboutItem(QWidget& window);

// Whether a native event (QWidget::nativeEvent) is the choice of the About item.
bool IsAboutCommand(const QByteArray& eventType, const void* pMessage);

// Starts the window system's own move of window with the mouse, while the left button is held;
// false where there is none to ask for, or where the button is up by now. On X11 the program
// asks the window manager itself (app/x11_desktop.h), and this answers false.
bool StartSystemMove(QWidget& window);

}  // namespace app::native
