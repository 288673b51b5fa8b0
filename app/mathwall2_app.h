#pragma once

#include <array>
#include <string>

namespace app {

// Set by the debug switch: the diagnostic lines go to the standard output the program was
// started with. Without it they go to the null device.
extern int g_bDebugMode;
// The directory start-up made current: the program's own.
extern std::string g_strCurrentDir;

// The application: prepares the process, runs the main window until the player quits, and
// returns the process's exit status.
class CMathwall2App {
  public:
    int InitInstance(int argc, char** argv);
};

// True when an argument after the program's name is exactly the debug switch.
bool HasDebugSwitch(int argc, const char* const* argv);

// The Qt platform that start-up sets for the program, or null to leave Qt's own choice: X11
// wherever an X server is there, unless the user named a platform in QT_QPA_PLATFORM.
const char* QtPlatformToChoose();

// False where the program cannot show a window: on a desktop system with neither an X server
// nor a Wayland compositor named in the environment, and no Qt platform chosen.
bool FindsGraphicalSession();

// The command line as Qt is given it: the program's name and nothing else, so that no argument
// of ours can be taken for one of Qt's own options. It must outlive the application object.
class QtArguments {
  public:
    QtArguments(int argc, char** argv);

    int& Count() { return m_nCount; }
    char** Values() { return m_apszValues.data(); }

  private:
    int m_nCount = 1;
    std::array<char*, 2> m_apszValues{};
};

}  // namespace app
