#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>
#include <vector>

#include "app/mathwall2_app.h"

namespace {

// On a Wayland desktop with XWayland the program goes through X11, where its companion windows
// can be placed; a platform the user set is left alone, and so is a desktop with no X server.
// With no X server, no compositor and no platform named, there is no graphical session.
TEST(StartUpTest, ThePlatformFollowsTheSession) {
    struct Row {
        std::optional<const char*> platform;
        std::optional<const char*> display;
        std::optional<const char*> wayland;
        const char* pszChosen;  // null: Qt's own choice
        bool bSession = true;
    };
    const char* const apszNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<QByteArray>> saved;
    for (const char* pszName : apszNames) {
        saved.push_back(qEnvironmentVariableIsSet(pszName)
                            ? std::optional<QByteArray>(qgetenv(pszName))
                            : std::nullopt);
    }
    for (const Row& row : {
             Row{std::nullopt, ":1", "wayland-0", "xcb;wayland"},
             Row{std::nullopt, ":0", std::nullopt, "xcb;wayland"},
             Row{"", ":1", "wayland-0", "xcb;wayland"},
             Row{std::nullopt, std::nullopt, "wayland-0", nullptr},
             Row{std::nullopt, "", "wayland-0", nullptr},
             Row{"wayland", ":1", "wayland-0", nullptr},
             Row{"xcb", ":1", std::nullopt, nullptr},
             Row{std::nullopt, std::nullopt, std::nullopt, nullptr, false},
             Row{"", "", "", nullptr, false},
             Row{"offscreen", std::nullopt, std::nullopt, nullptr},
         }) {
        const std::optional<const char*> values[] = {row.platform, row.display, row.wayland};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) {
                qputenv(apszNames[i], *values[i]);
            } else {
                qunsetenv(apszNames[i]);
            }
        }
        const char* pszChosen = app::QtPlatformToChoose();
        EXPECT_STREQ(pszChosen, row.pszChosen)
            << row.platform.value_or("(unset)") << " " << row.display.value_or("(unset)");
        EXPECT_EQ(app::FindsGraphicalSession(), row.bSession)
            << row.platform.value_or("(unset)") << " " << row.display.value_or("(unset)") << " "
            << row.wayland.value_or("(unset)");
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            qputenv(apszNames[i], *saved[i]);
        } else {
            qunsetenv(apszNames[i]);
        }
    }
}

}  // namespace
