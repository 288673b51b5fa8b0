#!/usr/bin/env python3
"""The Windows program as a player gets it, under Wine on a private X server with openbox: its
installer run silently, the installed program started from where it was installed and played,
and the uninstaller, which must leave nothing behind.

Usage: windows_e2e.py INSTALLER WINE_RUN CONSOLE_LINES. WINE_RUN is the build's wine-run, which
runs a Windows program in the Wine prefix MW_WINEPREFIX names (here one of the test's own);
CONSOLE_LINES the build's console_lines.exe, which reads the program's debug console. Exits 0
when every check passed, 1 otherwise, 77 (skipped) when a tool is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_windows as xw  # noqa: E402
from desktops import Desktop, Shot, Skip, wait_for  # noqa: E402
from verdict import check, failures, verdict  # noqa: E402

INSTALLER, WINE_RUN, CONSOLE_LINES = (os.path.abspath(a) for a in sys.argv[1:4])
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "icons")
INSTALLED = r"C:\Program Files\Mathwall2"
MAIN_NAME = "☆☆Mathwall２☆☆"
ABOUT_NAME = "Mathwall2のﾊﾞｰｼﾞｮﾝ情報"
FIELD_W, FIELD_H = 684, 441
YELLOW, RED = (255, 255, 0), (255, 0, 0)


class Windows:
    """A Wine prefix of the test's own, on the desktop's X server, with a sound server whose
    null sink is recorded."""

    def __init__(self, desktop, workdir):
        self.prefix = os.path.join(workdir, "wine")
        self.drive = os.path.join(self.prefix, "drive_c")
        self.env = dict(desktop.program_env, MW_WINEPREFIX=self.prefix, WINEPREFIX=self.prefix,
                        MW_WINE_AUDIO="pulse", PULSE_SERVER="unix:" + os.path.join(workdir, "pulse"))
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def run(self, *argv, timeout=120):
        return subprocess.run([WINE_RUN, *argv], env=self.env, capture_output=True, text=True,
                              errors="replace", timeout=timeout)

    def settle(self):
        """Waits until every Windows process has ended and the registry is on disk."""
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=120)

    def path(self, windows_path):
        return os.path.join(self.drive, *windows_path[3:].split("\\"))

    def registry(self):
        with open(os.path.join(self.prefix, "system.reg"), errors="replace") as f:
            return f.read()

    def console(self):
        out = self.run(CONSOLE_LINES, "Mathwall2.exe", timeout=30)
        return out.stdout.splitlines() if out.returncode == 0 else []


def start_pulse(workdir, env):
    """A PulseAudio server of the test's own with a null sink, and a recorder of its monitor."""
    pulse_env = dict(env, HOME=workdir, PULSE_RUNTIME_PATH=os.path.join(workdir, "pulse-run"),
                     PULSE_STATE_PATH=os.path.join(workdir, "pulse-state"))
    socket = env["PULSE_SERVER"][len("unix:"):]
    server = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
         "--realtime=no", "--high-priority=no", "--disable-shm=yes",
         f"--load=module-native-protocol-unix auth-anonymous=1 socket={socket}",
         "--load=module-null-sink sink_name=cues rate=44100 channels=2"],
        env=pulse_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: subprocess.run(["pactl", "info"], env=pulse_env,
                                    capture_output=True).returncode == 0, 10)
    recording = os.path.join(workdir, "cues.wav")
    recorder = subprocess.Popen(["parecord", "--device=cues.monitor", "--rate=44100",
                                 "--channels=1", "--format=s16le", "--file-format=wav",
                                 recording], env=pulse_env)
    return server, recorder, recording


def loudest(recording):
    """The recording's peak level, 0 to 1."""
    out = subprocess.run(["sox", recording, "-n", "stat"], capture_output=True, text=True)
    m = re.search(r"Maximum amplitude:\s*([-\d.]+)", out.stderr)
    return float(m.group(1)) if m else 0.0


def find(env, name):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                         capture_output=True, text=True, env=env).stdout.split()
    return int(out[0]) if out else None


def xdo(env, *args):
    subprocess.run(["xdotool", *map(str, args)], env=env, capture_output=True, timeout=30)


def screenshot(env):
    return Shot(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                               check=True, capture_output=True, env=env).stdout)


def icon_images(env, wid):
    """The window's icons as the window manager reads them: {(w, h): [ARGB, ...]}."""
    # As numbers: xprop draws icons as text pictures by default.
    out = subprocess.run(["xprop", "-id", str(wid), "-notype", "32c", "_NET_WM_ICON"],
                         capture_output=True, text=True, env=env).stdout
    numbers = [int(n) for n in re.findall(r"\d+", out.partition("=")[2])]
    images, i = {}, 0
    while i + 2 <= len(numbers):
        w, h = numbers[i], numbers[i + 1]
        images[(w, h)] = numbers[i + 2:i + 2 + w * h]
        i += 2 + w * h
    return images


def drawn_icon(size):
    """The icon as drawn for size, ARGB a pixel."""
    raw = subprocess.run(["convert", os.path.join(ICONS, f"mathwall2-{size}.png"), "-depth", "8",
                          "rgba:-"], check=True, capture_output=True).stdout
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]
            for i in range(0, len(raw), 4)]


def same_icon(shown, drawn):
    """Pixel for pixel, allowing the rounding of a conversion on the way."""
    return len(shown) == len(drawn) and all(
        all(abs(((a >> s) & 255) - ((b >> s) & 255)) <= 2 for s in (0, 8, 16, 24))
        for a, b in zip(shown, drawn))


def blocks_left(shot, mx, my):
    return sum(shot.at(mx + 70 + 60 * i, my + 130) in (YELLOW, RED) for i in range(10))


def text_extent(shot, box):
    """The rightmost dark pixel in box (x0, y0, x1, y1), or x0 when there is none."""
    x0, y0, x1, y1 = box
    return max((x for y in range(y0, y1) for x in range(x0, x1) if max(shot.at(x, y)) < 100),
               default=x0)


def openbox_without_window_menu_key(workdir):
    """openbox's own settings, less its Alt+Space, which would open its window menu: Wine opens
    the program's system menu for it."""
    folder = os.path.join(workdir, "xdg", "config", "openbox")
    os.makedirs(folder, exist_ok=True)
    with open("/etc/xdg/openbox/rc.xml") as f:
        rc = f.read()
    rc = re.sub(r'<keybind key="A-space">.*?</keybind>', "", rc, flags=re.S)
    with open(os.path.join(folder, "rc.xml"), "w") as f:
        f.write(rc)


def quit_question(env, main, answer, what):
    """Escape on the main window, and the quit question it asks answered with a key."""
    xdo(env, "windowfocus", "--sync", main)
    xdo(env, "key", "Escape")
    box = wait_for(lambda: find(env, "^Mathwall2$"), 10)
    if check(box is not None, what):
        xdo(env, "windowfocus", "--sync", box)
        xdo(env, "key", answer)
    return box


def play(win, env):
    """Starts the installed program and plays it; returns its exit status."""
    game = subprocess.Popen([WINE_RUN, INSTALLED + r"\Mathwall2.exe", "-K407"], env=win.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        main = wait_for(lambda: find(env, "^" + MAIN_NAME + "$"), 60)
        if not check(main is not None, "the installed program's window shows, with its caption"):
            return None
        time.sleep(1)
        images = icon_images(env, main)
        # Windows asks for the large icon at 32 pixels and the small one at 16.
        check(all(same_icon(images.get((s, s), []), drawn_icon(s)) for s in (16, 32)),
              f"the window's large and small icons are the program's own (sizes {sorted(images)})")

        mx, my, mw, mh = xw.geometry(env, main)
        check((mw, mh) == (FIELD_W, FIELD_H), f"the client area is {FIELD_W} x {FIELD_H}")
        keypad = wait_for(lambda: find(env, "^Mathwall2 keypad$"), 10)
        status = wait_for(lambda: find(env, "^Mathwall2 status$"), 10)
        if check(keypad and status, "the keypad and the status line show"):
            # Wine leaves the frame to the window manager, and the program sees a window with
            # no frame of its own: its right edge is the client area's.
            kx, ky, _, _ = xw.geometry(env, keypad)
            check((kx, ky) == (mx + mw, my),
                  f"the keypad hangs at the main window's right edge ({kx},{ky})")
            sx, sy, _, _ = xw.geometry(env, status)
            check((sx, sy) == (mx, my),
                  f"the status line stands over the field's top-left corner ({sx},{sy})")

        # The console keeps the last lines it shows: its first ones are read before play.
        lines = wait_for(lambda: len(win.console()) >= 4 and win.console(), 10) or []
        check(lines[:4] == ["********** Start Kestrel DEBUG MODE  *******", "DEBUG_MODE ON",
                            "CurrentDir=" + INSTALLED,
                            "CMathwall2Dlg::OnShowWindow(bShow=1, nStatus=0)"],
              f"the debug console shows the banner and the folder made current ({lines[:4]})")

        # Keys reach the game: every answer of the first stage has two digits at most, and a
        # digit checks an answer of one digit on its own, so the numbers 10 to 99 answer
        # whatever block is selected while they are typed. Only a right answer takes a block.
        # An entry is checked when the frame after it is drawn, and digits that come before it
        # make the entry too long for any check: each digit waits for its frame.
        xdo(env, "windowfocus", "--sync", main)
        xdo(env, "key", "1")
        shown = wait_for(lambda: "CMathwall2Dlg::OnKeyDown() nChar=0x00000031" in win.console(),
                         10)
        check(shown, "a typed digit reaches the game, as its debug console shows")
        answered = False
        xdo(env, "windowfocus", "--sync", main)
        for n in range(10, 100):
            for key in ("BackSpace", *str(n)):
                xdo(env, "key", key)
                time.sleep(0.07)
            if n % 5 == 4:
                answered = blocks_left(screenshot(env), mx, my) < 10
                if answered:
                    break
        check(answered, "a right answer typed on the keyboard takes its block away")

        # A drag on the keypad's background let go at once, before the system's move could
        # take the pointer: the window stays where the drag left it and does not hang on the
        # pointer, and the keys go to the game again.
        if keypad:
            kx, ky, kw, kh = xw.geometry(env, keypad)
            xdo(env, "mousemove", kx + 4, ky + kh - 4, "mousedown", 1, "mousemove", kx + 40,
                ky + kh + 20, "mousemove", kx + 80, ky + kh + 40, "mouseup", 1)
            time.sleep(0.5)
            dropped = xw.geometry(env, main)
            xdo(env, "mousemove", 10, 10)
            time.sleep(0.5)
            check(xw.geometry(env, main) == dropped,
                  "a quick drag on the keypad leaves the main window where it let go of it")
            if quit_question(env, main, "Escape",
                             "and Escape on the main window asks the quit question"):
                wait_for(lambda: find(env, "^Mathwall2$") is None, 10)

        # The system menu's About item: Wine opens the menu for Alt+Space; the item is last.
        xdo(env, "windowfocus", "--sync", main)
        xdo(env, "key", "alt+space")
        time.sleep(1)
        xdo(env, "key", "Up", "Return")
        about = wait_for(lambda: find(env, "^" + ABOUT_NAME + "$"), 10)
        if check(about is not None, "the system menu's About item opens the About box"):
            time.sleep(0.5)
            ax, ay, aw, ah = xw.geometry(env, about)
            shot = screenshot(env)
            # The version line above the legal notice, in the box's dialog units (235 x 55).
            left = ax + aw * 40 // 235
            version = text_extent(shot, (left, ay + ah * 9 // 55, ax + aw * 165 // 235,
                                         ay + ah * 19 // 55))
            notice = text_extent(shot, (left, ay + ah * 24 // 55, ax + aw * 165 // 235,
                                        ay + ah * 34 // 55))
            check(version - left > (notice - left) * 0.9,
                  "the box's version line carries the version read from the executable "
                  f"({version - left} pixels of text against the notice's {notice - left})")
            xdo(env, "windowfocus", "--sync", about)
            xdo(env, "key", "Return")
            check(wait_for(lambda: find(env, "^" + ABOUT_NAME + "$") is None, 10),
                  "OK closes the About box")

        # The console's interrupt and break keys do not end the game.
        console = find(env, "^" + re.escape(INSTALLED + r"\Mathwall2.exe") + "$")
        if check(console is not None, "the debug console is a window of its own"):
            for key in ("ctrl+c", "ctrl+Break"):
                xdo(env, "windowfocus", "--sync", console)
                xdo(env, "key", key)
                time.sleep(1)
                check(game.poll() is None and find(env, "^" + MAIN_NAME + "$") is not None,
                      f"{key} in the console leaves the game running")

        # Return takes Yes, the quit question's default button.
        quit_question(env, main, "Return", "Escape asks the quit question")
        return game.wait(60)
    finally:
        if game.poll() is None:
            game.kill()


def main():
    for tool in ("Xvfb", "xdotool", "import", "convert", "openbox", "wine", "pulseaudio",
                 "parecord", "sox"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77
    workdir = tempfile.mkdtemp(prefix="mathwall2-windows-")
    pulse = []
    try:
        openbox_without_window_menu_key(workdir)
        with Desktop("openbox", workdir) as desktop:
            win = Windows(desktop, workdir)
            server, recorder, recording = start_pulse(workdir, win.env)
            pulse += [recorder, server]

            installed = win.run(INSTALLER, "/S")
            win.settle()
            check(installed.returncode == 0, f"the installer ends with status 0 "
                                             f"({installed.returncode})")
            program = win.path(INSTALLED + r"\Mathwall2.exe")
            menu = win.path(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Mathwall2")
            check(os.path.isfile(program), "the program is installed in Program Files")
            check(os.path.isfile(os.path.join(menu, "Mathwall2.lnk")),
                  "the Start menu has an entry for it")
            check(r"CurrentVersion\\Uninstall\\Mathwall2" in win.registry(),
                  "Windows lists it among the installed programs")
            check(sorted(os.listdir(win.path(INSTALLED))) ==
                  ["Mathwall2.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                   "Uninstall.exe", "libgcc_s_seh-1.dll", "libstdc++-6.dll",
                   "libwinpthread-1.dll", "platforms", "qt.conf", "styles", "translations"],
                  "the program is installed with what it needs and nothing else")

            status = play(win, desktop.x_env)
            check(status == 0, f"Yes ends the program with status 0 (got {status})")
            win.settle()
            time.sleep(0.5)
            recorder.terminate()
            recorder.wait()
            check(loudest(recording) > 0.05,
                  "the cues reached the sound device through the system's player")

            uninstalled = win.run(INSTALLED + r"\Uninstall.exe", "/S")
            win.settle()
            check(uninstalled.returncode == 0, "the uninstaller ends with status 0")
            check(not os.path.exists(win.path(INSTALLED)), "nothing is left in Program Files")
            check(not os.path.exists(menu), "nor in the Start menu")
            registry = win.registry()
            check("Mathwall2" not in registry, "nor in the registry")
    except Skip as skip:
        print(f"skipped: {skip}")
        return 77
    except Exception:
        failures.append("the driver stopped")
        raise
    finally:
        for proc in pulse:
            if proc.poll() is None:
                proc.terminate()
                proc.wait()
        shutil.rmtree(workdir, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
