#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace app {

// In debug mode the console's interrupt and break keys (Ctrl+C, Ctrl+\) do not end the
// program, and a request to end it (SIGTERM, or the terminal going away) closes the main
// window, which asks the quit question. The signal handler only writes a byte into a pipe; the
// window thread does the rest. Outside debug mode the signals keep their usual meaning.
class TerminationHandler final : public QObject {
    Q_OBJECT

  public:
    TerminationHandler(bool bDebugMode, QWidget& mainWindow);
    ~TerminationHandler() override;
    TerminationHandler(const TerminationHandler&) = delete;
    TerminationHandler& operator=(const TerminationHandler&) = delete;

  private:
    bool m_bInstalled = false;
    QSocketNotifier* m_pNotifier = nullptr;
};

}  // namespace app
