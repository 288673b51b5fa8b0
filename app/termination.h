#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace app {

// In debug mode the console's interrupt and break keys (Ctrl+C, Ctrl+\ or Ctrl+Break) do not
// end the program, and a request to end it closes the main window, which asks the quit
// question: on POSIX systems SIGTERM or the terminal going away, whose signal handler only
// writes a byte into a pipe, the window thread doing the rest; on Windows the system shutting
// down, which the console tells on a thread of its own. Outside debug mode all of these keep
// their usual meaning.
class TerminationHandler final : public QObject {
    Q_OBJECT

  public:
    TerminationHandler(bool bDebugMode, QWidget& mainWindow);
    ~TerminationHandler() override;
    TerminationHandler(const TerminationHandler&) = delete;
    TerminationHandler& operator=(const TerminationHandler&) = delete;

  private:
    bool m_bInstalled = false;
    // On POSIX systems, what wakes the window thread after a signal.
    QSocketNotifier* m_pNotifier = nullptr;
};

}  // namespace app
