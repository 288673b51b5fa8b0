// Times a program from its start to its first painted frame, as the X server sees it, so that
// the program itself needs no help to be timed.
//   first_frame_watch [--timeout SECONDS] PROGRAM [ARGUMENTS...]
// Starts PROGRAM on $DISPLAY, prints on stdout the microseconds from just before its exec to
// the moment its main window first holds more than one colour, then ends it. The program's own
// output goes to stderr, so that stdout holds only the figure.
// The main window is a top-level window whose _NET_WM_PID is the program's and whose first
// window type is normal or dialog (or that has none): the program's tool windows, menus and
// splash screens are not it.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

namespace {

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> Own(T* pReply) {
    return XcbReply<T>(pReply, &std::free);
}

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

[[noreturn]] void Fail(const char* pWhat, const char* pDetail = "") {
    std::fprintf(stderr, "first_frame_watch: %s%s\n", pWhat, pDetail);
    std::exit(1);
}

xcb_atom_t Atom(xcb_connection_t* pConn, const char* pName) {
    auto pReply = Own(xcb_intern_atom_reply(
        pConn, xcb_intern_atom(pConn, 0, static_cast<std::uint16_t>(std::strlen(pName)), pName),
        nullptr));
    return pReply ? pReply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct Started {
    pid_t pid;
    std::int64_t startNs;  // just before the exec
};

// The child tells the start time, and the reason if the exec fails, through a pipe the exec
// closes.
Started Start(char** ppArgv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Fail("pipe: ", std::strerror(errno));
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("fork: ", std::strerror(errno));
    }
    if (pid == 0) {
        close(fds[0]);
        // A watcher that is killed takes the program with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(127);
        }
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const std::int64_t startNs = NowNs();
        (void)!write(fds[1], &startNs, sizeof startNs);
        execvp(ppArgv[0], ppArgv);
        const int error = errno;
        (void)!write(fds[1], &error, sizeof error);
        _exit(127);
    }
    close(fds[1]);
    Started started{pid, 0};
    int error = 0;
    const bool bTold = read(fds[0], &started.startNs, sizeof started.startNs) ==
                       static_cast<ssize_t>(sizeof started.startNs);
    const bool bFailed = read(fds[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    close(fds[0]);
    if (!bTold || bFailed) {
        waitpid(pid, nullptr, 0);
        Fail("cannot start the program: ", bFailed ? std::strerror(error) : "it ended at once");
    }
    return started;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    for (int ms = 0; ms < 2000; ++ms) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        usleep(1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class Watcher {
  public:
    Watcher(xcb_connection_t* pConn, xcb_window_t root)
        : m_pConn(pConn),
          m_root(root),
          m_pidAtom(Atom(pConn, "_NET_WM_PID")),
          m_typeAtom(Atom(pConn, "_NET_WM_WINDOW_TYPE")),
          m_normalAtom(Atom(pConn, "_NET_WM_WINDOW_TYPE_NORMAL")),
          m_dialogAtom(Atom(pConn, "_NET_WM_WINDOW_TYPE_DIALOG")) {
        const xcb_query_extension_reply_t* pDamage = xcb_get_extension_data(pConn, &xcb_damage_id);
        if (!pDamage || !pDamage->present) {
            Fail("the X server has no DAMAGE extension");
        }
        m_damageNotify = static_cast<std::uint8_t>(pDamage->first_event + XCB_DAMAGE_NOTIFY);
        Own(xcb_damage_query_version_reply(
            pConn,
            xcb_damage_query_version(pConn, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        // Every top-level window is created as a child of the root, even one a window manager
        // later puts in a frame; waiting for the reply makes sure none is missed.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (auto pError =
                Own(xcb_request_check(pConn, xcb_change_window_attributes_checked(
                                                 pConn, root, XCB_CW_EVENT_MASK, &mask)))) {
            Fail("cannot watch the root window");
        }
    }

    // Takes in one event; true once the program's main window has shown a frame.
    bool Take(const xcb_generic_event_t& event, pid_t pid) {
        const auto type = static_cast<std::uint8_t>(event.response_type & 0x7f);
        if (type == XCB_CREATE_NOTIFY) {
            const auto& create = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            if (create.parent == m_root && !create.override_redirect) {
                // Which window it is can only be told once its properties are set; the damage
                // object must be there before it is first drawn.
                xcb_damage_create(m_pConn, xcb_generate_id(m_pConn), create.window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                m_windows[create.window] = Kind::Unknown;
            }
            return false;
        }
        if (type != m_damageNotify) {
            return false;
        }
        const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
        const auto it = m_windows.find(damage.drawable);
        if (it == m_windows.end()) {
            return false;
        }
        if (it->second == Kind::Unknown) {
            it->second = IsMain(damage.drawable, pid) ? Kind::Main : Kind::Other;
        }
        if (it->second == Kind::Other) {
            // Left damaged, it reports nothing more.
            return false;
        }
        xcb_damage_subtract(m_pConn, damage.damage, XCB_NONE, XCB_NONE);
        return IsPainted(damage.drawable);
    }

  private:
    enum class Kind { Unknown, Main, Other };

    bool IsMain(xcb_window_t window, pid_t pid) {
        const auto pidCookie =
            xcb_get_property(m_pConn, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        const auto typeCookie =
            xcb_get_property(m_pConn, 0, window, m_typeAtom, XCB_ATOM_ATOM, 0, 1);
        auto pPid = Own(xcb_get_property_reply(m_pConn, pidCookie, nullptr));
        auto pType = Own(xcb_get_property_reply(m_pConn, typeCookie, nullptr));
        if (!pPid || xcb_get_property_value_length(pPid.get()) != sizeof(std::uint32_t) ||
            *static_cast<const std::uint32_t*>(xcb_get_property_value(pPid.get())) !=
                static_cast<std::uint32_t>(pid)) {
            return false;
        }
        if (!pType || xcb_get_property_value_length(pType.get()) != sizeof(xcb_atom_t)) {
            return true;
        }
        const xcb_atom_t first =
            *static_cast<const xcb_atom_t*>(xcb_get_property_value(pType.get()));
        return first == m_normalAtom || first == m_dialogAtom;
    }

    // Before its first paint a window holds one colour: its background, or nothing drawn.
    bool IsPainted(xcb_window_t window) {
        auto pGeometry =
            Own(xcb_get_geometry_reply(m_pConn, xcb_get_geometry(m_pConn, window), nullptr));
        if (!pGeometry) {
            return false;
        }
        auto pImage =
            Own(xcb_get_image_reply(m_pConn,
                                    xcb_get_image(m_pConn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                  pGeometry->width, pGeometry->height, ~0U),
                                    nullptr));
        if (!pImage) {
            return false;  // not viewable, or gone
        }
        const int bytesPerPixel = (BitsPerPixel(pImage->depth) + 7) / 8;
        const int length = xcb_get_image_data_length(pImage.get());
        const std::uint8_t* pData = xcb_get_image_data(pImage.get());
        if (pGeometry->height == 0 || bytesPerPixel == 0) {
            return false;
        }
        const int stride = length / pGeometry->height;
        const int rowBytes = pGeometry->width * bytesPerPixel;
        for (int y = 0; y < pGeometry->height; ++y) {
            const std::uint8_t* pRow = pData + y * stride;
            for (int x = 0; x < rowBytes; x += bytesPerPixel) {
                if (std::memcmp(pRow + x, pData, static_cast<std::size_t>(bytesPerPixel)) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    int BitsPerPixel(std::uint8_t depth) const {
        const xcb_setup_t* pSetup = xcb_get_setup(m_pConn);
        for (auto it = xcb_setup_pixmap_formats_iterator(pSetup); it.rem > 0;
             xcb_format_next(&it)) {
            if (it.data->depth == depth) {
                return it.data->bits_per_pixel;
            }
        }
        return 0;
    }

    xcb_connection_t* m_pConn;
    xcb_window_t m_root;
    xcb_atom_t m_pidAtom;
    xcb_atom_t m_typeAtom;
    xcb_atom_t m_normalAtom;
    xcb_atom_t m_dialogAtom;
    std::uint8_t m_damageNotify = 0;
    std::map<xcb_window_t, Kind> m_windows;
};

}  // namespace

int main(int argc, char** argv) {
    double timeoutS = 10;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeoutS = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc || timeoutS <= 0) {
        std::fprintf(stderr, "usage: %s [--timeout SECONDS] PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }

    int screenIndex = 0;
    xcb_connection_t* pConn = xcb_connect(nullptr, &screenIndex);
    if (xcb_connection_has_error(pConn)) {
        const char* pDisplay = std::getenv("DISPLAY");
        Fail("cannot open the display ", pDisplay && *pDisplay ? pDisplay : "(DISPLAY is not set)");
    }
    // The program opens its own connection.
    fcntl(xcb_get_file_descriptor(pConn), F_SETFD, FD_CLOEXEC);
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(pConn));
    for (int i = 0; i < screenIndex && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    Watcher watcher(pConn, screens.data->root);

    const Started started = Start(argv + first);
    const std::int64_t deadlineNs = started.startNs + static_cast<std::int64_t>(timeoutS * 1e9);
    pollfd fd{xcb_get_file_descriptor(pConn), POLLIN, 0};
    for (;;) {
        while (auto pEvent = Own(xcb_poll_for_event(pConn))) {
            // The frame was drawn when the X server told of it, not once its pixels are read.
            const std::int64_t toldNs = NowNs();
            if (watcher.Take(*pEvent, started.pid)) {
                std::printf("%lld\n", static_cast<long long>((toldNs - started.startNs) / 1000));
                End(started.pid);
                return 0;
            }
        }
        // The damage objects for new windows, asked for while taking events in.
        xcb_flush(pConn);
        if (xcb_connection_has_error(pConn)) {
            End(started.pid);
            Fail("lost the connection to the X server");
        }
        int status = 0;
        if (waitpid(started.pid, &status, WNOHANG) == started.pid) {
            std::fprintf(
                stderr, "first_frame_watch: %s ended (status %d) before painting a window\n",
                argv[first], WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            return 1;
        }
        if (NowNs() >= deadlineNs) {
            End(started.pid);
            std::fprintf(stderr, "first_frame_watch: %s painted no window within %g s\n",
                         argv[first], timeoutS);
            return 1;
        }
        poll(&fd, 1, 10);
    }
}
