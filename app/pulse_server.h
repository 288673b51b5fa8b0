#pragma once

#include <functional>
#include <string>

namespace app {

// What PulseAudio's client library looks at to find a server: the process's environment, the
// file system and the X display.
struct PulseSurroundings {
    // A variable's value; empty where it is unset.
    std::function<std::string(const char*)> environment;
    // What /etc, /run, /var/run and /usr are found under; empty for the file system's root.
    std::string root;
    // The library starts no server for the superuser.
    bool bSuperuser = false;
    // Whether the X display's root window names a server.
    std::function<bool()> displayNamesServer;
};

// This process's surroundings.
PulseSurroundings ProcessPulseSurroundings();

// Whether a PulseAudio server, or PipeWire's stand-in for one, may answer the client library:
// false only where, looking everywhere the library looks, it would find none and start none.
// Loading the library costs some 2 MB of memory, and outside a desktop session it makes
// directories in the user's home folder even when it finds no server; both are spared where
// nothing can answer. Cheap enough to ask before every attempt: a few file lookups, and a
// question to the X server only when everything else says no.
bool MayPulseServerAnswer(const PulseSurroundings& surroundings);

}  // namespace app
