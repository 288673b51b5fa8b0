#!/usr/bin/env python3
"""An input storm on the real program in a private X server: random keys, mouse moves, clicks,
keypad drags and window resizes from 1 x 1 to 3840 x 2160, with the sanitizers watching.

Usage: input_storm.py PROGRAM [--seconds N] [--seed S] [--desktop NAME] [--wine WINE_RUN]. The
seed is printed, so that a failed run can be replayed with the same choices (the program's own
timing still varies). With --wine, PROGRAM is the Windows program, run by the Windows build's
wine-run in a Wine prefix of the storm's own.
NAME is an X11 desktop of desktops.Desktop (bare, the default, or a window manager such as
openbox), or mutter-wayland, GNOME's Wayland session, whose XWayland the program then runs on,
without keypad drags; with a window manager, clicks stay inside the program's own windows, off
the frame's buttons, and the companions must line up with the frame the window manager drew. Exits 0 when
the program lived through the storm, wrote no sanitizer report and quit with status 0 when asked,
1 otherwise, 77 (skipped) when Xvfb or xdotool is missing.
"""
import argparse
import glob
import os
import random
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_windows as xw  # noqa: E402
from desktops import Desktop, Skip  # noqa: E402

SCREEN_W, SCREEN_H = 4000, 2300
MAX_W, MAX_H = 3840, 2160
MAIN_NAME = "☆☆Mathwall２☆☆"
KEYPAD_NAME = "Mathwall2 keypad"
STATUS_NAME = "Mathwall2 status"
QUIT_NAME = "Mathwall2"
ABOUT_NAME = "Mathwall2のﾊﾞｰｼﾞｮﾝ情報"
MENU_NAME = "mathwall2"  # a popup menu carries the program's name
TYPED_KEYS = ([str(d) for d in range(10)] + [f"KP_{d}" for d in range(10)] +
              ["Return", "KP_Enter", "BackSpace", "Pause", "Left", "Right", "a", "d"])
PADDLE_KEYS = ["Left", "Right", "a", "d"]
# Long enough for a program under AddressSanitizer to work off a backlog of 4K repaints.
ANSWER_SECONDS = 30
PROBE_EVERY = 3.0
# Larger than the smallest window Windows lets a user make (Wine's, 3 x 2 in the X server's
# eyes, is 108 pixels wide to the program).
WINDOWS_MIN_W, WINDOWS_MIN_H = 160, 40
# How long a drag under Wine and a window manager holds the button before letting it go, in s.
WINE_DRAG_HOLD = 0.3
# Room for a frame above and left of where the probe puts the client area.
MARGIN = 40


class StormFailure(Exception):
    pass


class Storm:
    def __init__(self, program, seconds, seed, workdir, desktop, wine_run=None):
        self.program = program
        self.wine_run = wine_run
        # Wine names the program's windows' class after its executable.
        self.window_class = "^mathwall2\\.exe$" if wine_run else "^mathwall2$"
        self.desktop = Desktop(desktop, workdir, size=(SCREEN_W, SCREEN_H))
        self.window_manager = desktop != "bare"
        # GNOME's Wayland session moves a window with the seat's pointer, which the X server's
        # test pointer does not drive: a keypad drag there would wait for a release forever.
        self.drags = desktop != "mutter-wayland"
        self.seconds = seconds
        self.rng = random.Random(seed)
        self.workdir = workdir
        self.env = None
        self.game = None
        self.names = {}  # window id -> name, for the windows seen so far
        self.main = self.keypad = self.status = None
        self.visible = set()
        self.geometry = {}
        self.held = set()
        self.counts = dict.fromkeys(["keys", "moves", "clicks", "drags", "resizes", "quit No",
                                     "About closed", "menus closed", "keypad restored",
                                     "probes", "xdotool runs"], 0)

    # --- the X server and the program -------------------------------------------------------

    def sanitizer_env(self):
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        log = os.path.join(self.workdir, "sanitizer")
        tests = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

        def joined(name, ours):
            theirs = env.get(name, "")
            return f"{theirs}:{ours}" if theirs else ours
        env["ASAN_OPTIONS"] = joined("ASAN_OPTIONS", f"log_path={log}:halt_on_error=1:"
                                     "abort_on_error=1:detect_leaks=1")
        env["LSAN_OPTIONS"] = joined("LSAN_OPTIONS", f"suppressions={tests}/lsan.supp:"
                                     "print_suppressions=0")
        env["UBSAN_OPTIONS"] = joined("UBSAN_OPTIONS", f"log_path={log}:print_stacktrace=1:"
                                      "halt_on_error=1:abort_on_error=1")
        # The same storm serves a ThreadSanitizer build.
        env["TSAN_OPTIONS"] = joined("TSAN_OPTIONS", f"log_path={log}:halt_on_error=1:"
                                     f"second_deadlock_stack=1:suppressions={tests}/tsan.supp")
        return env

    def sanitizer_reports(self):
        texts = []
        for path in sorted(glob.glob(os.path.join(self.workdir, "sanitizer*"))):
            with open(path, errors="replace") as f:
                text = f.read()
            if text.strip():
                texts.append(f"--- {os.path.basename(path)}\n{text}")
        return texts

    def alive(self):
        status = self.game.poll()
        if status is not None:
            raise StormFailure(f"the program ended during the storm with status {status}")

    # --- xdotool ------------------------------------------------------------------------------

    def xdo(self, *args, check=True):
        self.counts["xdotool runs"] += 1
        try:
            result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                                    env=self.env, timeout=ANSWER_SECONDS)
        except subprocess.TimeoutExpired:
            raise StormFailure(f"xdotool {' '.join(map(str, args))} did not return "
                               f"within {ANSWER_SECONDS} s") from None
        if check and result.returncode != 0:
            raise StormFailure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr}")
        return result

    def find(self, name):
        ids = self.xdo("search", "--onlyvisible", "--name", f"^{name}$", check=False)
        return [int(w) for w in ids.stdout.split()]

    def refresh(self):
        """Which of the program's windows show, and where the three of them are."""
        ids = self.xdo("search", "--onlyvisible", "--class", self.window_class, check=False)
        self.visible = {int(w) for w in ids.stdout.split()}
        for wid in self.visible - self.names.keys():
            name = self.xdo("getwindowname", wid, check=False).stdout.rstrip("\n")
            # Under Wine a popup menu carries the program's name as the quit question does, but
            # is placed by the program alone, past the window manager.
            if self.wine_run and name == QUIT_NAME and "Override Redirect State: yes" in \
                    subprocess.run(["xwininfo", "-id", str(wid)], capture_output=True, text=True,
                                   env=self.env).stdout:
                name = MENU_NAME
            self.names[wid] = name
        self.geometry = {}
        for wid in (self.main, self.keypad, self.status):
            if wid in self.visible:
                found = xw.geometry(self.env, wid)
                if found:
                    self.geometry[wid] = found

    def showing(self, name):
        return [w for w in self.visible if self.names.get(w) == name]

    def wait_for(self, predicate, seconds=ANSWER_SECONDS):
        end = time.time() + seconds
        while True:
            self.alive()
            result = predicate()
            if result or time.time() > end:
                return result
            time.sleep(0.05)

    # --- where to point -----------------------------------------------------------------------

    def on_screen(self, wid):
        """The part of a window that is on the screen, or None."""
        if wid not in self.geometry:
            return None
        x, y, w, h = self.geometry[wid]
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, SCREEN_W), min(y + h, SCREEN_H)
        return (x0, y0, x1, y1) if x0 < x1 and y0 < y1 else None

    def point_in(self, box):
        x0, y0, x1, y1 = box
        return self.rng.randrange(x0, x1), self.rng.randrange(y0, y1)

    def boxes(self):
        """The on-screen parts of the three windows, each with how often to point at it."""
        boxes = [(weight, self.on_screen(wid)) for weight, wid in
                 ((5, self.main), (3, self.keypad), (2, self.status))]
        return [(weight, box) for weight, box in boxes if box]

    def point_in_one(self, boxes):
        return self.point_in(self.rng.choices([b for _, b in boxes], [w for w, _ in boxes])[0])

    def target_point(self):
        """A point over one of the three windows, now and then anywhere on the screen."""
        boxes = self.boxes()
        if not boxes or self.rng.random() < 0.05:
            return self.rng.randrange(SCREEN_W), self.rng.randrange(SCREEN_H)
        return self.point_in_one(boxes)

    def click_point(self, moved):
        """Where a click goes: with a window manager, only inside the program's own windows,
        whose frame buttons and whose desktop menus would otherwise take the storm's input; none
        once the batch has resized or dragged the main window, which moves them."""
        if not self.window_manager:
            return self.target_point()
        if moved:
            return None
        # The status line lets clicks through around its letters: only where the main window
        # lies under it do they stay the program's.
        main = self.on_screen(self.main)
        status = self.on_screen(self.status)
        if main and status:
            status = (max(main[0], status[0]), max(main[1], status[1]),
                      min(main[2], status[2]), min(main[3], status[3]))
        boxes = [(weight, box) for weight, box in ((5, main), (3, self.on_screen(self.keypad)),
                                                    (2, status if main else None))
                 if box and box[0] < box[2] and box[1] < box[3]]
        return self.point_in_one(boxes) if boxes else None

    def keypad_point(self, box):
        """A point on the keypad; half of them in the strip left of the buttons, where a press
        drags the window."""
        x0, y0, x1, y1 = box
        if self.rng.random() < 0.5:
            x, _, width, _ = self.geometry[self.keypad]
            x1 = min(x1, max(x0 + 1, x + width * 13 // 81))
        return self.point_in((x0, y0, x1, y1))

    # --- the storm's events -------------------------------------------------------------------

    def random_size(self):
        def one(limit):
            kind = self.rng.random()
            if kind < 0.15:
                return self.rng.randint(1, 3)
            if kind < 0.3:
                return self.rng.randint(1, 64)
            if kind < 0.45:
                return limit
            return self.rng.randint(1, limit)
        if self.rng.random() < 0.1:
            return MAX_W, MAX_H
        width, height = one(MAX_W), one(MAX_H)
        if self.wine_run:
            # Windows keeps a window at least as large as its smallest frame, and the program
            # places its companions against that, while Wine lets the window manager make the X
            # window smaller still: no Windows user can.
            width, height = max(width, WINDOWS_MIN_W), max(height, WINDOWS_MIN_H)
        return width, height

    def batch(self):
        """One xdotool run of a handful of random events."""
        args = []
        moved = False  # the windows are no longer where the last refresh saw them
        for _ in range(self.rng.randint(1, 12)):
            kind = self.rng.choices(["keys", "hold", "move", "click", "drag", "resize", "focus"],
                                    [40, 5, 25, 15, 5 if self.drags else 0, 8, 3])[0]
            if kind == "keys":
                keys = self.rng.choices(TYPED_KEYS, k=self.rng.randint(1, 4))
                args += ["key", "--delay", self.rng.randint(0, 15), *keys]
                self.counts["keys"] += len(keys)
            elif kind == "hold":
                key = self.rng.choice(PADDLE_KEYS)
                if key in self.held:
                    args += ["keyup", key]
                    self.held.discard(key)
                else:
                    args += ["keydown", key]
                    self.held.add(key)
                    self.counts["keys"] += 1
            elif kind == "move":
                args += ["mousemove", *self.target_point()]
                self.counts["moves"] += 1
            elif kind == "click":
                button = self.rng.choices([1, 3, 2], [80, 15, 5])[0]
                # xdotool waits 100 ms after a click unless told otherwise; twice is a double
                # click.
                repeat = self.rng.choice([1, 1, 1, 2])
                point = self.click_point(moved)
                if point is None:
                    continue
                args += ["mousemove", *point, "click", "--repeat", repeat,
                         "--delay", self.rng.randint(0, 40), button]
                self.counts["clicks"] += repeat
            elif kind == "drag":
                box = self.on_screen(self.keypad)
                if box is None or (moved and self.window_manager):
                    continue
                x, y = self.keypad_point(box)
                args += ["mousemove", x, y, "mousedown", 1]
                for _ in range(self.rng.randint(1, 6)):
                    x = min(max(x + self.rng.randint(-300, 300), 0), SCREEN_W - 1)
                    y = min(max(y + self.rng.randint(-200, 200), 0), SCREEN_H - 1)
                    args += ["mousemove", x, y]
                if self.wine_run and self.window_manager:
                    # Wine hands the move over to the window manager and, unlike the Linux
                    # program, does not call it off when the button was let go of before the
                    # window manager took the pointer: the window would stay on the pointer.
                    # The button is held as long as a hand holds it.
                    args += ["sleep", WINE_DRAG_HOLD]
                args += ["mouseup", 1]
                self.counts["drags"] += 1
                moved = True
            elif kind == "resize":
                args += ["windowsize", self.main, *self.random_size()]
                moved = True
                self.counts["resizes"] += 1
            else:
                # Mostly the main window; an unmapped window cannot take the focus.
                shown = [w for w in (self.keypad, self.status) if w in self.visible]
                args += ["windowfocus", self.rng.choice([self.main] * 8 + shown)]
        if args:
            self.xdo(*args, check=False)

    def release_keys(self):
        if self.held:
            self.xdo(*[a for key in sorted(self.held) for a in ("keyup", key)], check=False)
            self.held.clear()

    # --- boxes, the menu and the keypad -------------------------------------------------------

    def gone(self, wid):
        return lambda: wid not in {int(w) for w in self.xdo(
            "search", "--onlyvisible", "--class", self.window_class, check=False).stdout.split()}

    def close_boxes(self):
        """Answers No to a quit question and closes an About box or a popup menu, whichever
        shows; a box left open would take every later event."""
        self.refresh()
        for wid in self.showing(MENU_NAME):
            self.xdo("key", "Escape", check=False)
            if not self.wait_for(self.gone(wid)):
                raise StormFailure("Escape did not close the popup menu")
            self.counts["menus closed"] += 1
        for wid in self.showing(ABOUT_NAME):
            how = self.rng.choice(["Return", "Escape", "OK"])
            x, y, w, h = self.geometry_of(wid)
            ok_x, ok_y = x + w * 203 // 235, y + h * 14 // 55
            if how == "OK" and 0 <= ok_x < SCREEN_W and 0 <= ok_y < SCREEN_H:
                self.xdo("mousemove", ok_x, ok_y, "click", "--delay", 0, 1, check=False)
            else:
                how = "Escape" if how == "OK" else how
                self.xdo("windowfocus", "--sync", wid, "key", how, check=False)
            if not self.wait_for(self.gone(wid)):
                raise StormFailure(f"the About box did not close on {how}")
            self.counts["About closed"] += 1
        for wid in self.showing(QUIT_NAME):
            # Escape is the question's No.
            self.xdo("windowfocus", "--sync", wid, "key", "Escape", check=False)
            if not self.wait_for(self.gone(wid)):
                raise StormFailure("the quit question did not close on No")
            self.counts["quit No"] += 1
        self.refresh()

    def geometry_of(self, wid):
        return xw.geometry(self.env, wid) or (0, 0, 1, 1)

    def focus_main(self):
        """Gives the main window the keyboard."""
        if self.wine_run:
            # A click gives a window the keyboard under Windows, which Wine follows without
            # telling the X server: the X focus may still be on the main window, where giving it
            # again changes nothing. It goes elsewhere first, so that Wine hears it come back.
            self.refresh()
            other = self.keypad if self.keypad in self.visible else self.status
            self.xdo("windowfocus", "--sync", other, check=False)
        self.xdo("windowfocus", "--sync", self.main, check=False)

    def ask(self, key, box_name):
        """Sends Escape or F1 to the main window and waits for the box it opens. First the
        program catches up, so that a right click sent before cannot open its menu after the
        key is sent: the menu would take the key."""
        self.release_keys()
        self.probe()
        self.close_boxes()
        self.focus_main()
        self.xdo("key", key, check=False)
        self.counts["keys"] += 1

        def box():
            self.refresh()
            return self.showing(box_name)
        if not self.wait_for(box):
            raise StormFailure(f"{key} on the main window opened no box within "
                               f"{ANSWER_SECONDS} s")
        # The window system may resize the window under a box; nothing else may reach it, as
        # a stray Return or click would answer it.
        for _ in range(self.rng.choice([0, 0, 1, 3])):
            self.xdo("windowsize", self.main, *self.random_size(), check=False)
            self.counts["resizes"] += 1
        self.close_boxes()

    def restore_keypad(self):
        """The right-click menu's item brings a closed keypad back."""
        box = self.on_screen(self.main)
        if box is None:
            return
        x0, y0, x1, y1 = box
        # Below the status line, where the click reaches the main window.
        y0 = min(y0 + 30, y1 - 1)
        x, y = self.point_in((x0, y0, x1, y1))
        self.xdo("mousemove", x, y, "click", "--delay", 0, 3, check=False)

        def menu():
            self.refresh()
            return self.showing(MENU_NAME)
        shown = self.wait_for(menu, 5)
        if not shown:
            return
        mx, my, mw, mh = self.geometry_of(shown[0])
        self.xdo("mousemove", mx + mw // 2, my + mh // 2, "click", "--delay", 0, 1,
                 check=False)

        def keypad():
            self.refresh()
            return self.keypad in self.visible
        if self.wait_for(keypad, 5):
            self.counts["keypad restored"] += 1

    def probe(self):
        """Moves the main window to where everything fits on the screen and waits until the
        companion windows line up with it again. Until the program has taken the move in, they
        are out of line, so a program that has stopped answering fails here. Drag moves still
        queued may move the main window again first; the companions follow those too."""
        def showing():
            self.refresh()
            return self.main in self.geometry
        # Wine unmaps a window for a moment now and then while it changes it, and maps it again;
        # under mutter the main window has been seen gone from the visible ones for a moment too.
        if not (showing() or ((self.wine_run or self.window_manager) and self.wait_for(showing))):
            raise StormFailure("the main window is not showing")
        old_x, old_y, _, _ = self.geometry[self.main]
        # The frame and the keypad fit too: a window manager keeps windows on the screen.
        _, _, w, h = xw.outer(self.env, self.main) or self.geometry[self.main]
        _, _, pad_w, pad_h = xw.geometry(self.env, self.keypad) or (0, 0, 122, 193)
        x, y = old_x, old_y
        # The window has to move: staying put would line nothing up anew.
        while (x, y) == (old_x, old_y):
            x = self.rng.randint(MARGIN, max(MARGIN, SCREEN_W - w - pad_w))
            y = self.rng.randint(MARGIN, max(MARGIN, SCREEN_H - max(h, pad_h)))
        self.xdo("windowmove", self.main, x, y, check=False)
        self.counts["probes"] += 1

        area = xw.work_area(self.env, (SCREEN_W, SCREEN_H))

        def lined_up():
            self.refresh()
            if self.main not in self.geometry:
                return False
            client = self.geometry[self.main]
            mx, my, _, _ = client
            # Wine leaves the frame to the window manager: the program sees none of its own.
            frame = client if self.wine_run else xw.outer(self.env, self.main) or client
            pad = self.geometry.get(self.keypad)
            return ((pad is None or pad[:2] == xw.keypad_place(client, frame, pad[2:], area))
                    and self.geometry.get(self.status, (mx, my))[:2] == (mx, my))
        if not self.wait_for(lined_up):
            raise StormFailure(f"the keypad and the status line did not line up with the main "
                               f"window within {ANSWER_SECONDS} s of moving it to {x},{y}: "
                               f"{self.geometry}")

    # --- the run ------------------------------------------------------------------------------

    def start(self):
        self.desktop.__enter__()
        self.env = self.sanitizer_env()
        self.env.update(self.desktop.program_env)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.out = open(os.path.join(self.workdir, "out.txt"), "w")
        self.err = open(os.path.join(self.workdir, "err.txt"), "w")
        command = [self.program, "-K407"]
        if self.wine_run:
            # The debug console is a window of its own there, which the storm leaves alone.
            command = [self.wine_run, self.program]
            self.env["MW_WINEPREFIX"] = os.path.join(self.workdir, "wine")
            # The prefix is made first, which takes longer than the program may to show.
            subprocess.run([self.wine_run, "cmd", "/c", "exit"], env=self.env, timeout=300,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        self.game = subprocess.Popen(command, stdout=self.out, stderr=self.err, env=self.env,
                                     cwd=self.workdir)

        def one(name):
            found = self.find(name)
            return found[0] if found else None
        self.main = self.wait_for(lambda: one(MAIN_NAME))
        self.keypad = self.wait_for(lambda: one(KEYPAD_NAME))
        self.status = self.wait_for(lambda: one(STATUS_NAME))
        for wid, name in ((self.main, MAIN_NAME), (self.keypad, KEYPAD_NAME),
                          (self.status, STATUS_NAME)):
            if wid is None:
                raise StormFailure(f"the window {name} did not show")
            self.names[wid] = name
        self.xdo("windowfocus", "--sync", self.main)

    def storm(self):
        end = time.time() + self.seconds
        next_probe = time.time() + PROBE_EVERY
        while time.time() < end:
            self.alive()
            self.refresh()
            if self.showing(QUIT_NAME) or self.showing(ABOUT_NAME):
                self.release_keys()
                self.close_boxes()
            if self.keypad not in self.visible and self.rng.random() < 0.15:
                self.close_boxes()
                self.restore_keypad()
            self.batch()
            roll = self.rng.random()
            if roll < 0.02:
                self.ask("Escape", QUIT_NAME)
            elif roll < 0.04:
                self.ask("F1", ABOUT_NAME)
            if time.time() >= next_probe:
                self.probe()
                next_probe = time.time() + PROBE_EVERY
        self.release_keys()
        self.probe()
        self.close_boxes()

    def quit(self):
        reports = self.sanitizer_reports()
        if reports:
            raise StormFailure("a sanitizer reported during the storm")
        self.focus_main()
        self.xdo("key", "Escape", check=False)
        box = self.wait_for(lambda: self.find(QUIT_NAME))
        if not box:
            raise StormFailure("Escape at the end asked no quit question")
        # Return takes the default button, Yes.
        self.xdo("windowfocus", "--sync", box[0], "key", "Return", check=False)
        try:
            status = self.game.wait(120)
        except subprocess.TimeoutExpired:
            raise StormFailure("the program did not end within 120 s of Yes") from None
        if status != 0:
            raise StormFailure(f"the program ended with status {status} after Yes")
        if self.sanitizer_reports():
            raise StormFailure("a sanitizer reported at the program's end")

    def stacks(self):
        """Writes every thread's stack of the running program to a file beside its output, for a
        failure that shows no report of its own, and returns the file's path."""
        if self.wine_run or not (self.game and self.game.poll() is None and shutil.which("gdb")):
            return None
        path = os.path.join(self.workdir, "stacks.txt")
        with open(path, "w") as out:
            subprocess.run(["gdb", "-p", str(self.game.pid), "-batch", "-nx",
                            "-ex", "thread apply all bt"], stdout=out, stderr=subprocess.STDOUT,
                           stdin=subprocess.DEVNULL, timeout=120, check=False)
        return path

    def stop(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self.desktop.__exit__(None, None, None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--desktop", default="bare", help="bare, or an X11 window manager")
    parser.add_argument("--wine", default=None, help="the Windows build's wine-run")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2**32)
    print(f"seed {seed} (replay with --seed {seed})", flush=True)
    workdir = tempfile.mkdtemp(prefix="mathwall2-storm-")
    storm = Storm(os.path.abspath(args.program), args.seconds, seed, workdir, args.desktop,
                  args.wine and os.path.abspath(args.wine))
    started = time.time()
    failure = None
    phases = {}
    try:
        storm.start()
        phases["start-up"] = time.time() - started
        storm.storm()
        phases["storm"] = time.time() - started - phases["start-up"]
        storm.quit()
        phases["quit"] = time.time() - started - phases["start-up"] - phases["storm"]
    except StormFailure as e:
        failure = str(e)
        try:
            storm.desktop.screenshot().save(os.path.join(workdir, "failure.png"))
            if storm.main:
                print("the main window as the window manager has it:",
                      {name: xw.prop(storm.env, storm.main, name) for name in
                       ("_NET_WM_STATE", "_NET_WM_DESKTOP", "WM_STATE")},
                      xw.geometry(storm.env, storm.main),
                      "current desktop", xw.prop(storm.env, "root", "_NET_CURRENT_DESKTOP"))
                focus = xw.focused_window(storm.env)
                print("the X input focus:", focus, storm.names.get(focus, "none of the program's"))
            stacks = storm.stacks()
            if stacks:
                print(f"the program's threads, as gdb found them: {stacks}")
        except Exception:  # a screen that cannot be read must not hide the failure
            pass
    except Skip as e:
        print(f"skipped: {e}")
        return 77
    except BaseException:
        failure = "the storm itself stopped"
        raise
    finally:
        storm.stop()
        print("events: " + ", ".join(f"{k} {v}" for k, v in storm.counts.items()))
        print("seconds: " + ", ".join(f"{k} {v:.1f}" for k, v in phases.items()) +
              f", total {time.time() - started:.1f}")
        if failure:
            print(f"FAIL {failure}")
            print(f"seed {seed}")
            for report in storm.sanitizer_reports():
                print(report)
            err = os.path.join(workdir, "err.txt")
            if os.path.exists(err):
                print("the program's standard error, last lines:")
                print("".join(open(err, errors="replace").readlines()[-40:]))
            print(f"the program's files are kept in {workdir}")
        else:
            shutil.rmtree(workdir, ignore_errors=True)
    if failure:
        return 1
    print("the program lived through the storm and quit cleanly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
