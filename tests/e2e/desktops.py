"""Real desktops for the end-to-end tests, each one private to the test that starts it.

    with Desktop("openbox", workdir) as d:
        game = subprocess.Popen([PROGRAM, "-K407"], env=d.program_env)
        d.keys("Escape")
        shot = d.screenshot()

Every X server, window manager and compositor gets a display number and socket picked when it
starts, and keeps its runtime folder, settings and logs (NAME.log) under workdir, so two runs at
once never meet. Each process started here carries the desktop's mark in its environment, and so
does whatever is started with program_env: leaving the with block kills every process that has it,
whether the block ended well or not.
"""
import glob
import os
import re
import select
import shutil
import signal
import subprocess
import time
import uuid

MARK = "MATHWALL2_E2E_DESKTOP"
# Variables that would point the game at the desktop this module runs in instead of the new one.
SESSION_VARS = ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR",
                "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS")
X_TOOLS = ("xprop", "xwininfo", "xdotool", "xmessage", "import")
WAYLAND_SOCKET = "wayland-1"  # unique already: the runtime folder is ours alone

# The X desktops: what runs on the Xvfb, and whether it wants a session bus.
X_DESKTOPS = {
    "bare": (None, False),
    "openbox": (["openbox", "--sm-disable"], False),
    # No GPU to composite with here: windows draw straight onto the root that screenshots read.
    # It keeps its settings in xfconfd, which comes over D-Bus.
    "xfwm4": (["xfwm4", "--compositor=off", "--sm-client-disable"], True),
    "mutter-x11": (["mutter", "--x11", "--replace", "--sm-disable"], True),
    "kwin-x11": (["kwin_x11"], True),
}


class Skip(Exception):
    """The desktop cannot be had here, or cannot do what was asked; the message says why."""


class Shot:
    """A screenshot: rows of RGB bytes, read from a binary PPM."""

    def __init__(self, ppm):
        fields, pos = [], 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos)
                continue
            end = pos
            while end < len(ppm) and not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = ppm[pos + 1:pos + 1 + self.width * self.height * 3]

    @classmethod
    def of_file(cls, path):
        return cls(_run(["convert", path, "-depth", "8", "ppm:-"]))

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def save(self, path):
        """Writes the shot in the format path's extension names (PNG for .png)."""
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", path], input=header + self.pixels, check=True,
                       capture_output=True, timeout=60)


def wait_for(predicate, seconds=5.0):
    """predicate's first true answer within the time, else its last answer."""
    end = time.time() + seconds
    while time.time() < end:
        result = predicate()
        if result:
            return result
        time.sleep(0.05)
    return predicate()


def _run(argv, env=None, cwd=None):
    return subprocess.run(argv, env=env, cwd=cwd, check=True, capture_output=True,
                          timeout=60).stdout


class Desktop:
    """with Desktop(name, workdir) as d: ..."""

    NAMES = ("bare", "openbox", "xfwm4", "mutter-x11", "kwin-x11",
             "weston-xwayland", "weston-wayland", "mutter-wayland",
             # Weston's x11 backend inside a private Xvfb: the one weston that takes input.
             "weston-xwayland-nested", "weston-wayland-nested")

    def __init__(self, name, workdir, size=(2000, 1200)):
        if name not in self.NAMES:
            raise ValueError(f"no desktop called {name!r}: one of {', '.join(self.NAMES)}")
        self.name, self.size = name, tuple(size)
        self.workdir = os.path.abspath(workdir)
        self.program_env = self.x_env = self.wm_name = None
        self._mark = uuid.uuid4().hex
        self._run_dir = os.path.join(self.workdir, "run")
        self._session = {}  # what the session's programs find in their environment
        self._procs = []    # the desktop's own long-lived processes
        self._input_env = None
        self._no_input = None  # why keys and clicks cannot reach this desktop, where they cannot

    # Starting and stopping

    def __enter__(self):
        try:
            self._prepare_folders()
            self._start_desktop()
            self.program_env = self._env(program=True)
            if "DISPLAY" in self._session:
                self.x_env = {k: v for k, v in self.program_env.items() if k != "WAYLAND_DISPLAY"}
                self.wm_name = self._read_wm_name()
            if self._input_env is None and self._no_input is None:
                self._input_env = self.x_env
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()

    def _start_desktop(self, attempts=2):
        # A desktop that fails to come up (mutter, now and then, cannot open an X display that
        # was just freed and taken again) is started once more; the program has not run yet.
        for attempt in range(attempts):
            try:
                if self.name in X_DESKTOPS:
                    self._start_x(*X_DESKTOPS[self.name])
                elif self.name.startswith("weston"):
                    self._start_weston("xwayland" in self.name, self.name.endswith("-nested"))
                else:
                    self._start_mutter_wayland()
                return
            except RuntimeError as failure:
                if attempt + 1 == attempts:
                    raise
                print(f"{failure}\nstarting the desktop again", flush=True)
                self._stop()
                self._session = {}

    def _prepare_folders(self):
        os.makedirs(self.workdir, exist_ok=True)
        os.makedirs(self._run_dir, exist_ok=True)
        os.chmod(self._run_dir, 0o700)  # as a login's is; Qt warns of any other mode
        for kind in ("config", "cache", "data", "state"):
            os.makedirs(os.path.join(self.workdir, "xdg", kind), exist_ok=True)

    def _env(self, program=False, **extra):
        env = {k: v for k, v in os.environ.items() if k not in SESSION_VARS}
        env.update(XDG_RUNTIME_DIR=self._run_dir, **self._session)
        env[MARK] = self._mark
        if not program:
            # Window managers write settings as they start; those stay with this desktop.
            for kind in ("config", "cache", "data", "state"):
                env[f"XDG_{kind.upper()}_HOME"] = os.path.join(self.workdir, "xdg", kind)
        env.update(extra)
        return env

    def _need(self, *tools):
        missing = [t for t in tools if shutil.which(t) is None]
        if missing:
            raise Skip(f"{self.name} needs {', '.join(missing)}: not installed")

    def _spawn(self, argv, log, env=None, **kw):
        with open(os.path.join(self.workdir, log + ".log"), "ab") as out:
            proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.STDOUT, env=env or self._env(),
                                    cwd=self.workdir, start_new_session=True, **kw)
        proc.log = out.name
        self._procs.append(proc)
        return proc

    def _wait(self, what, test, timeout=60):
        """Polls test until it gives something true; fails as soon as a desktop process dies."""
        deadline = time.monotonic() + timeout
        while True:
            result = test()
            if result:
                return result
            for proc in self._procs:
                if proc.poll() is not None:
                    raise RuntimeError(f"{self.name}: {proc.args[0]} exited ({proc.returncode}) "
                                       f"while waiting for {what}:\n{_tail(proc.log)}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{self.name}: no {what} after {timeout} s")
            time.sleep(0.05)

    def _read_line(self, fd, what):
        data = [b""]

        def line():
            if select.select([fd], [], [], 0)[0]:
                data[0] += os.read(fd, 256)
            return data[0].split(b"\n")[0].decode() if b"\n" in data[0] else None
        try:
            return self._wait(what, line)
        finally:
            os.close(fd)

    def _log_match(self, log, pattern):
        with open(os.path.join(self.workdir, log + ".log"), errors="replace") as f:
            m = re.search(pattern, f.read())
        return m and m.group(1)

    def _stop(self):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for proc in self._procs:
                _signal(os.killpg, proc.pid, sig)  # it, and what it started within its group
            for pid in self._marked():
                _signal(os.kill, pid, sig)  # what left the group: D-Bus services, the game
            deadline = time.monotonic() + 3
            while self._alive() and time.monotonic() < deadline:
                time.sleep(0.05)
            if not self._alive():
                break
        for proc in self._procs:
            proc.wait()
        self._procs = []

    def _alive(self):
        return any(proc.poll() is None for proc in self._procs) or bool(self._marked())

    def _marked(self):
        needle = f"{MARK}={self._mark}\0".encode()
        pids = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/environ", "rb") as f:
                        if needle in f.read():
                            pids.append(int(entry))
                except OSError:
                    pass  # gone already, or not ours to read
        return pids

    # The kinds of desktop

    def _start_xvfb(self):
        self._need("Xvfb")
        read_end, write_end = os.pipe()
        try:
            self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                         "%dx%dx24" % self.size, "-nolisten", "tcp"], "xvfb",
                        pass_fds=(write_end,))
        finally:
            os.close(write_end)
        return ":" + self._read_line(read_end, "display number from Xvfb")

    def _start_bus(self):
        self._need("dbus-daemon")
        read_end, write_end = os.pipe()
        try:
            self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                         "--address=unix:path=" + os.path.join(self._run_dir, "bus"),
                         f"--print-address={write_end}"], "dbus", pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self._session["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read_end, "session bus")

    def _start_x(self, wm, bus):
        self._need("Xvfb", *X_TOOLS, *(wm[:1] if wm else []))
        if self.name == "kwin-x11" and not glob.glob(
                "/usr/lib/*/qt5/plugins/org.kde.kdecoration2/breezedecoration.so"):
            raise Skip("kwin-x11 draws no title bars without its Breeze decoration: "
                       "apt-get install kwin-style-breeze")
        self._session.update(DISPLAY=self._start_xvfb(), XDG_SESSION_TYPE="x11")
        if bus:
            self._start_bus()
        if wm:
            self._spawn(wm, wm[0])
            self._wait_for_x_wm()

    def _start_weston(self, xwayland, nested):
        self._need("weston", "weston-screenshooter", "convert",
                   *(("Xwayland", *X_TOOLS) if xwayland else ()),
                   *(("Xvfb", "xdotool", "xwininfo") if nested else ()))
        argv = ["weston", "--use-pixman", "--debug", "--socket=" + WAYLAND_SOCKET,
                "--width=%d" % self.size[0], "--height=%d" % self.size[1]]
        argv += ["--xwayland"] if xwayland else []
        if nested:
            outer = self._env(DISPLAY=self._start_xvfb())
            self._spawn(argv + ["--backend=x11-backend.so"], "weston", outer)
        else:
            self._spawn(argv + ["--backend=headless-backend.so"], "weston")
            self._no_input = (
                "headless weston has no input devices and no way to take input from outside: "
                "use weston-wayland-nested" if not xwayland else
                "headless weston has no seat: its X window manager holds the X focus at "
                "PointerRoot, so XTEST keys go only to what lies under a pointer that XTEST "
                "cannot move, as pointer motion crashes its Xwayland: use weston-xwayland-nested")
        socket = os.path.join(self._run_dir, WAYLAND_SOCKET)
        self._wait("Wayland socket from weston", lambda: os.path.exists(socket))
        self._session.update(WAYLAND_DISPLAY=WAYLAND_SOCKET, XDG_SESSION_TYPE="wayland")
        if xwayland:
            # Weston starts Xwayland when the first X client comes; the probe is that client.
            self._session["DISPLAY"] = self._wait("X display from weston", lambda: self._log_match(
                "weston", r"xserver listening on display (:\d+)"))
            self._wait_for_x_wm()
        if nested:
            self._input_env = outer
            self._focus_nested_weston()

    def _focus_nested_weston(self):
        """Gives weston's window the Xvfb's keyboard focus, which weston needs to pass keys on."""
        def window():
            tree = _run(["xwininfo", "-root", "-children"], self._input_env)
            m = re.search(rb"(0x[0-9a-f]+) \"Weston Compositor", tree)
            return m and m.group(1).decode()
        wid = self._wait("weston's window on the Xvfb", window)
        _run(["xdotool", "windowfocus", "--sync", wid], self._input_env)

    def _start_mutter_wayland(self):
        self._need("mutter", "Xwayland", "convert", *X_TOOLS)
        self._start_bus()
        self._spawn(["mutter", "--headless", "--wayland", "--sm-disable",
                     "--virtual-monitor", "%dx%d" % self.size], "mutter")
        wayland = self._wait("Wayland display from mutter", lambda: self._log_match(
            "mutter", r"Using Wayland display name '([^']+)'"))
        display = self._wait("X display from mutter", lambda: self._log_match(
            "mutter", r"Using public X11 display (:\d+)"))
        auth = self._wait("Xwayland's authority file from mutter", lambda: next(iter(
            glob.glob(os.path.join(self._run_dir, ".mutter-Xwaylandauth.*"))), None))
        self._session.update(WAYLAND_DISPLAY=wayland, DISPLAY=display, XAUTHORITY=auth,
                             XDG_SESSION_TYPE="wayland")
        self._wait_for_x_wm()

    def _wait_for_x_wm(self):
        """Waits until the window manager names itself and has taken a window of its own."""
        self._wait("window manager on the X root", self._read_wm_name)
        title = "probe " + self._mark
        with open(os.path.join(self.workdir, "probe.log"), "ab") as log:
            probe = subprocess.Popen(["xmessage", "-title", title, "probe"], env=self._env(),
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                     start_new_session=True)

        def managed():
            if probe.poll() is not None:
                raise RuntimeError(f"{self.name}: xmessage exited ({probe.returncode}) before the "
                                   f"window manager took its window:\n{_tail(log.name)}")
            found = self._x_out("xdotool", "search", "--name", "^" + title + "$").split()
            return any("Normal" in self._x_out("xprop", "-id", wid, "WM_STATE") for wid in found)
        try:
            self._wait("window managed by the window manager", managed)
        finally:
            probe.kill()
            probe.wait()

    def _x_out(self, *argv):
        """The output of an X tool run on this desktop's X server; empty when it fails."""
        done = subprocess.run(argv, env=self._env(), capture_output=True, timeout=60)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else ""

    def _read_wm_name(self):
        m = re.search(r"window id # (0x[0-9a-f]+)",
                      self._x_out("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        m = m and re.search(r'= "(.*)"', self._x_out("xprop", "-id", m.group(1), "_NET_WM_NAME"))
        return m.group(1) if m else None

    # What a test does with it

    def screenshot(self):
        """The whole screen: the X root on Xvfb desktops, weston's own output on weston ones."""
        if self.name.startswith("weston"):
            return self._compositor_shot()
        if self.name == "mutter-wayland":
            return self._toplevels_shot()
        return Shot(_run(["import", "-window", "root", "-depth", "8", "ppm:-"], self.x_env))

    def _compositor_shot(self):
        folder = os.path.join(self.workdir, "shots")
        os.makedirs(folder, exist_ok=True)
        for old in glob.glob(os.path.join(folder, "*.png")):
            os.remove(old)
        _run(["weston-screenshooter"], self.program_env, cwd=folder)
        return Shot.of_file(glob.glob(os.path.join(folder, "*.png"))[0])

    def _toplevels_shot(self):
        """The screen put together from the X windows that show, bottom first, on black.

        A rootless Xwayland has no root picture to take, and mutter without GNOME Shell has no
        screenshot call but a PipeWire screencast. So this sees X windows, frames included, and
        no Wayland-native ones; a shaped window comes out as its whole rectangle, black where
        the shape leaves it open (the status line shows on a black band), and so do the
        invisible borders of mutter's frames.
        """
        for attempt in range(3):  # a window may go between listing it and taking it
            argv = ["convert", "-size", "%dx%d" % self.size, "xc:black"]
            for wid, x, y in self._shown_toplevels():
                argv += ["x:" + wid, "-geometry", "%+d%+d" % (x, y), "-composite"]
            done = subprocess.run(argv + ["-depth", "8", "ppm:-"], env=self.x_env,
                                  capture_output=True, timeout=60)
            if done.returncode == 0:
                return Shot(done.stdout)
        raise RuntimeError(f"could not put the screen together: {done.stderr.decode()}")

    def _shown_toplevels(self):
        tree = _run(["xwininfo", "-root", "-children"], self.x_env).decode(errors="replace")
        found = []
        width, height = self.size
        # Each line ends "WxH+X+Y  +ABSX+ABSY"; the name before it may hold anything.
        line = r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)$"
        for m in re.finditer(line, tree, re.M):
            wid, (w, h, x, y) = m.group(1), map(int, m.group(2, 3, 4, 5))
            if w > 1 and h > 1 and x < width and y < height and x + w > 0 and y + h > 0:
                info = self._x_out("xwininfo", "-id", wid)
                if "IsViewable" in info and "InputOnly" not in info:
                    found.append((wid, x, y))
        return found[::-1]  # xwininfo names the topmost first

    def keys(self, *keysyms):
        self._xdotool("key", *keysyms)

    def click(self, x, y, button=1):
        moves = ["mousemove", str(x), str(y)]
        if self.name.endswith("-nested"):
            # Weston's x11 backend moves its pointer by the steps between motion events, not to
            # where they say, and stops it at the screen's edges: from the far corner, which it
            # reaches from anywhere once it has been pushed to the near one, the steps add up.
            w, h = self.size
            moves = ["mousemove", "0", "0", "mousemove", str(w - 1), str(h - 1)] + moves
        self._xdotool(*moves, "click", str(button))

    def _xdotool(self, *args):
        if self._input_env is None:
            raise Skip(f"{self.name}: {self._no_input}")
        _run(["xdotool", *args], self._input_env)


def _signal(kill, pid, sig):
    try:
        kill(pid, sig)
    except (ProcessLookupError, PermissionError):
        pass


def _tail(path, lines=15):
    with open(path, errors="replace") as f:
        return "".join(f.readlines()[-lines:])
