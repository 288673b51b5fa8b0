/*
 * Checks app::MayPulseServerAnswer against a table of made-up machines. For each row the loop
 * builds a fresh temporary directory as the file system root, writes the row's files there, and
 * hands the lookup that root, an environment reader, a superuser flag and a display callback. The
 * lookup's answer must then equal the row's last value. Rows share nothing but the base
 * environment maps, so their order does not matter.
 */
#include "app/pulse_server.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// With no text given the file is created empty, which is enough for rows where only its presence
// counts, such as "xdg/pulse/native".
struct File {
    const char* pszPath;  // under the root
    const char* pszText = "";
};

// Rows fill this by position, so the order of the members matters: swapping two of the three flags
// would still compile and quietly change what the rows mean.
struct LookupCase {
    const char* pszName;
    std::vector<File> files;
    // Values name places under the root as "{root}/...".
    std::map<std::string, std::string> environment;
    bool bSuperuser;
    // What the display callback returns. One row sets it without DISPLAY and still expects false,
    // so this answer must count only when a display is named.
    bool bDisplayNamesServer;
    bool bMayAnswer;
};

// Where the client library would find a server, or start one, the lookup says one may answer;
// where there is nothing of the kind, it says none can, so that the library is not loaded.
TEST(PulseServerTest, SaysNoneCanAnswerOnlyWhereTheLibraryWouldFindNone) {
    const std::map<std::string, std::string> home = {{"HOME", "{root}/home/pat"}};
    // Adds HOME to a row's own variables. insert() keeps keys already present, so a row that
    // passed its own HOME would keep it.
    const auto with = [&home](std::map<std::string, std::string> more) {
        more.insert(home.begin(), home.end());
        return more;
    };
    const std::map<std::string, std::string> session = with({{"XDG_RUNTIME_DIR", "{root}/xdg"}});
    // Several rows are near misses of others: "0123abcd-runtime/native" gives true but
    // "0123abcd-runtime/pid" false, and a setting in "50-net.conf" counts while one in
    // "default-server.txt" does not. With no HOME at all the expected answer is true, since the
    // lookup cannot rule a server out.
    const std::vector<LookupCase> cases = {
        {"nothing anywhere", {}, home, false, false, false},
        {"nothing, in a session", {{"xdg/pulse/cookie"}}, session, false, false, false},
        {"the session's server", {{"xdg/pulse/native"}}, session, false, false, true},
        {"a server named outright",
         {},
         with({{"PULSE_SERVER", "tcp:speakers"}}),
         false,
         false,
         true},
        {"a runtime directory of its own",
         {{"pr/native"}},
         with({{"PULSE_RUNTIME_PATH", "{root}/pr"}}),
         false,
         false,
         true},
        {"outside a session, the link to the runtime directory",
         {{"home/pat/.config/pulse/0123abcd-runtime/native"}},
         home,
         false,
         false,
         true},
        {"the same link, no server behind it",
         {{"home/pat/.config/pulse/0123abcd-runtime/pid"}},
         home,
         false,
         false,
         false},
        {"the link in the old folder",
         {{"home/pat/.pulse/0123abcd-runtime/native"}},
         home,
         false,
         false,
         true},
        {"the link in the XDG configuration folder",
         {{"cfg/pulse/0123abcd-runtime/native"}},
         with({{"XDG_CONFIG_HOME", "{root}/cfg"}}),
         false,
         false,
         true},
        {"the system-wide server", {{"run/pulse/native"}}, home, false, false, true},
        {"the system-wide server, old path", {{"var/run/pulse/native"}}, home, false, false, true},
        {"the system's configuration names one",
         {{"etc/pulse/client.conf", "; a comment\n  default-server = tcp:speakers\n"}},
         home,
         false,
         false,
         true},
        {"a file beside it does",
         {{"etc/pulse/client.conf.d/50-net.conf", "auto-connect-localhost = yes\n"}},
         home,
         false,
         false,
         true},
        {"the user's configuration does",
         {{"home/pat/.config/pulse/client.conf", "default-server=unix:/srv/pa\n"}},
         home,
         false,
         false,
         true},
        {"a configuration that includes another",
         {{"etc/pulse/client.conf", ".include /srv/pulse.conf\n"}},
         home,
         false,
         false,
         true},
        {"only comments and other settings",
         {{"etc/pulse/client.conf",
           "; default-server = tcp:speakers\n# auto-connect-display = yes\nautospawn = no\n"},
          {"etc/pulse/client.conf.d/01-enable-autospawn.conf", "autospawn = yes\n"},
          {"etc/pulse/client.conf.d/default-server.txt", "default-server = tcp:x\n"}},
         home,
         false,
         false,
         false},
        {"a configuration read from elsewhere",
         {},
         with({{"PULSE_CLIENTCONFIG", "/srv/c.conf"}}),
         false,
         false,
         true},
        {"a server the library would start", {{"usr/bin/pulseaudio"}}, home, false, false, true},
        {"which it does not start for the superuser",
         {{"usr/bin/pulseaudio"}},
         home,
         true,
         false,
         false},
        {"the X display names one", {}, with({{"DISPLAY", ":5"}}), false, true, true},
        {"the X display is not asked without one", {}, home, false, true, false},
        {"no home folder to look in", {}, {}, false, false, true},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Made anew in each pass and deleted at its end, so one row's files cannot sway the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path root = dir.path().toStdString();
        for (const File& file : c.files) {
            const fs::path path = root / file.pszPath;
            fs::create_directories(path.parent_path());
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the lookup reads it.
            std::ofstream(path) << file.pszText;
        }
        app::PulseSurroundings surroundings;
        surroundings.root = root.string();
        surroundings.environment = [&](const char* pszName) {
            const auto it = c.environment.find(pszName);
            if (it == c.environment.end()) {
                // An unset variable reads as an empty string, so the lookup cannot tell the two
                // apart here.
                return std::string();
            }
            std::string strValue = it->second;
            if (strValue.starts_with("{root}")) {
                // 6 is the length of "{root}": with root /tmp/t, "{root}/xdg" becomes
                // "/tmp/t/xdg", while "tcp:speakers" passes unchanged.
                strValue.replace(0, 6, root.string());
            }
            return strValue;
        };
        surroundings.bSuperuser = c.bSuperuser;
        surroundings.displayNamesServer = [&c] { return c.bDisplayNamesServer; };
        EXPECT_EQ(app::MayPulseServerAnswer(surroundings), c.bMayAnswer);
    }
}

}  // namespace
