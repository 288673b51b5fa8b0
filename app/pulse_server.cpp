#include "app/pulse_server.h"

#include <dirent.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "app/x11_desktop.h"

// Files are looked at with the C library's calls, not with the C++ library's streams and file
// system: those touch as much of their library again as everything else here takes.
namespace app {
namespace {

bool Exists(const std::string& strPath) {
    return access(strPath.c_str(), F_OK) == 0;
}

struct CloseDirectory {
    void operator()(DIR* pDirectory) const { closedir(pDirectory); }
};

// The names in a directory that end with suffix; none where it cannot be read.
std::vector<std::string> EntriesEndingWith(const std::string& strDirectory,
                                           std::string_view suffix) {
    std::vector<std::string> entries;
    const std::unique_ptr<DIR, CloseDirectory> pDirectory(opendir(strDirectory.c_str()));
    if (!pDirectory) {
        return entries;
    }
    while (const dirent* pEntry = readdir(pDirectory.get())) {
        if (std::string_view(pEntry->d_name).ends_with(suffix)) {
            entries.emplace_back(pEntry->d_name);
        }
    }
    return entries;
}

// The directories the library keeps a user's configuration and, outside a session, the link to
// its runtime directory in: the old one and the one of the XDG rules.
std::vector<std::string> ConfigHomes(const PulseSurroundings& surroundings,
                                     const std::string& strHome) {
    const std::string strConfigHome = surroundings.environment("XDG_CONFIG_HOME");
    return {strHome + "/.pulse",
            strConfigHome.empty() ? strHome + "/.config/pulse" : strConfigHome + "/pulse"};
}

// Whether a server's socket stands where the library tries one: the user's runtime directory,
// whichever way it is found, and the system-wide server's.
bool SocketExists(const PulseSurroundings& surroundings, const std::vector<std::string>& homes) {
    std::vector<std::string> sockets = {surroundings.root + "/run/pulse/native",
                                        surroundings.root + "/var/run/pulse/native"};
    if (const std::string strRuntime = surroundings.environment("PULSE_RUNTIME_PATH");
        !strRuntime.empty()) {
        sockets.push_back(strRuntime + "/native");
    }
    if (const std::string strRuntime = surroundings.environment("XDG_RUNTIME_DIR");
        !strRuntime.empty()) {
        sockets.push_back(strRuntime + "/pulse/native");
    }
    // Without a session's runtime directory, a link named after the machine leads to one.
    for (const std::string& strHome : homes) {
        for (const std::string& strLink : EntriesEndingWith(strHome, "-runtime")) {
            sockets.push_back(strHome + "/" + strLink + "/native");
        }
    }
    for (const std::string& strSocket : sockets) {
        if (Exists(strSocket)) {
            return true;
        }
    }
    return false;
}

// Whether a client configuration file sets anything that names a server, starts one from
// elsewhere or includes another file.
bool ConfigurationNamesServer(const std::string& strFile) {
    static constexpr std::array<std::string_view, 4> kKeys = {
        "default-server", "auto-connect-localhost", "auto-connect-display", "daemon-binary"};
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> pFile(std::fopen(strFile.c_str(), "r"),
                                                                   &std::fclose);
    if (!pFile) {
        return false;
    }
    // A line longer than the buffer comes in pieces; a piece taken for a line of its own can
    // only make this say yes where it need not.
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pFile.get()) != nullptr) {
        const std::string_view line(buffer.data());
        const std::size_t nStart = line.find_first_not_of(" \t");
        if (nStart == std::string_view::npos) {
            continue;
        }
        const std::string_view setting = line.substr(nStart);
        if (setting.starts_with('.')) {
            return true;
        }
        const std::string_view key = setting.substr(0, setting.find_first_of(" \t=\r\n"));
        for (const std::string_view named : kKeys) {
            if (key == named) {
                return true;
            }
        }
    }
    return false;
}

// The user's and the system's client configuration, each with the directory of files beside it
// that add to it.
bool AnyConfigurationNamesServer(const PulseSurroundings& surroundings,
                                 const std::vector<std::string>& homes) {
    std::vector<std::string> files;
    for (const std::string& strHome : homes) {
        files.push_back(strHome + "/client.conf");
    }
    files.push_back(surroundings.root + "/etc/pulse/client.conf");
    for (std::size_t i = 0, nMain = files.size(); i < nMain; ++i) {
        const std::string strDirectory = files[i] + ".d";
        for (const std::string& strName : EntriesEndingWith(strDirectory, ".conf")) {
            files.push_back(strDirectory + "/" + strName);
        }
    }
    for (const std::string& strFile : files) {
        if (ConfigurationNamesServer(strFile)) {
            return true;
        }
    }
    return false;
}

}  // namespace

PulseSurroundings ProcessPulseSurroundings() {
    PulseSurroundings surroundings;
    surroundings.environment = [](const char* pszName) {
        const char* pszValue = std::getenv(pszName);
        return std::string(pszValue != nullptr ? pszValue : "");
    };
    surroundings.bSuperuser = getuid() == 0;
    // Off X11 the display cannot be asked here, and may name one.
    surroundings.displayNamesServer = [] {
        return x11::RootHasProperty("PULSE_SERVER").value_or(true);
    };
    return surroundings;
}

bool MayPulseServerAnswer(const PulseSurroundings& surroundings) {
    const auto set = [&surroundings](const char* pszName) {
        return !surroundings.environment(pszName).empty();
    };
    // A server named outright, or a configuration read from where this does not look.
    if (set("PULSE_SERVER") || set("PULSE_CLIENTCONFIG") || set("PULSE_CONFIG_PATH")) {
        return true;
    }
    // The library finds the home folder elsewhere too; where it is not plain, it may be anywhere.
    const std::string strHome = surroundings.environment("HOME");
    if (strHome.empty()) {
        return true;
    }
    const std::vector<std::string> homes = ConfigHomes(surroundings, strHome);
    if (SocketExists(surroundings, homes) || AnyConfigurationNamesServer(surroundings, homes)) {
        return true;
    }
    // The library starts a server of the user's own where none answers, unless told not to;
    // whether it is told not to is left to it.
    if (!surroundings.bSuperuser && Exists(surroundings.root + "/usr/bin/pulseaudio")) {
        return true;
    }
    return set("DISPLAY") && surroundings.displayNamesServer();
}

}  // namespace app
