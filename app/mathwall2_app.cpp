#include "app/mathwall2_app.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/debug_console.h"
#include "app/main_dlg.h"
#include "app/qt_translations.h"
#include "app/resources.h"
#include "app/sound_backend.h"
#include "app/termination.h"
#include "app/x11_desktop.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace app {

int g_bDebugMode = 0;
std::string g_strCurrentDir;

bool HasDebugSwitch(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], "-K407") == 0) {
            return true;
        }
    }
    return false;
}

QtArguments::QtArguments(int argc, char** argv) {
    static char szName[] = "mathwall2";
    m_apszValues[0] = argc > 0 && argv[0] != nullptr ? argv[0] : szName;
}

const char* QtPlatformToChoose() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A Wayland compositor puts a program's windows where it likes, but the status line and the
    // keypad belong at the main window's side: through XWayland, where there is one, the
    // compositor's X window manager can be asked. A platform the user chose stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        return "xcb;wayland";
    }
#endif
    return nullptr;
}

bool FindsGraphicalSession() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

int CMathwall2App::InitInstance(int argc, char** argv) {
    if (HasDebugSwitch(argc, argv)) {
        g_bDebugMode = 1;
    }
    const DebugConsole console(g_bDebugMode != 0);
    std::printf("********** Start Kestrel DEBUG MODE  *******\n");
    if (g_bDebugMode) {
        std::printf("DEBUG_MODE ON\n");
    }

    // A frame of play changes a few small patches of the window. On X11, sending those to the
    // server costs less than the round trip that shared-memory images need before each paint.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    if (!FindsGraphicalSession()) {
        // Qt would end the program with advice to reinstall it.
        std::fprintf(stderr,
                     "mathwall2: no graphical session was found (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); start the game from a desktop session.\n");
        return 1;
    }
    if (const char* pszPlatform = QtPlatformToChoose()) {
        qputenv("QT_QPA_PLATFORM", pszPlatform);
    }
    // Wayland compositors match the windows to the desktop entry, and so to its name and icon,
    // by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(MW_APP_ID));
    QtArguments qtArguments(argc, argv);
    QApplication application(qtArguments.Count(), qtArguments.Values());
    x11::FollowServerFocus();
    InitResources();
    const QtTranslations translations;

    // The stage pictures are looked up beside the program.
    g_strCurrentDir =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    QDir::setCurrent(QString::fromStdString(g_strCurrentDir));
    std::printf("CurrentDir=%s\n", g_strCurrentDir.c_str());

    platform::SeedRandom(platform::Clock().TickCount());

    const std::unique_ptr<platform::ISoundOutput> pSound = MakeSoundOutput();
    platform::InstallSoundOutput(pSound.get());
    {
        CMathwall2Dlg dlg;
        const TerminationHandler termination(g_bDebugMode != 0, dlg);
        dlg.DoModal();
    }
    platform::InstallSoundOutput(nullptr);
    return 0;
}

}  // namespace app
