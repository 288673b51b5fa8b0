#!/usr/bin/env python3
"""The real program on a real desktop: a window manager on Xvfb, or a Wayland compositor, checked
on the window manager's hints, on window geometry read from the X server and on screenshots.

Usage: desktop_e2e.py PROGRAM DESKTOP, DESKTOP one of desktops.Desktop.NAMES. Exits 77
(skipped) when the desktop's tools are missing, 0 when every check passed, 1 otherwise.

What must hold everywhere: the main window is an ordinary application window (normal type, not
modal, not transient, on the task bar; close box and resizable frame, no minimise or maximise
box); the status line shows over the field's top-left corner, see-through; the keypad hangs on
the main window's right edge; both follow the main window and stay above it; the keyboard
reaches the game at start, after a click on the keypad (also one whose request for the keyboard
the window manager turned down), after the keypad's close button and after every box. Where the
window system places windows itself (Weston, native Wayland) the main window draws the status
line and the keypad stands where the compositor put it.
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_windows as xw  # noqa: E402
from desktops import Desktop, Skip, wait_for  # noqa: E402
from verdict import check, failures, verdict  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
DESKTOP = sys.argv[2]
FIELD_W, FIELD_H = 684, 441
MAIN_NAME = "☆☆Mathwall２☆☆"
STATUS_NAME = "Mathwall2 status"
KEYPAD_NAME = "Mathwall2 keypad"
QUIT_NAME = "Mathwall2"
ABOUT_NAME = "Mathwall2のﾊﾞｰｼﾞｮﾝ情報"
# Where the compositor, not the program, decides where windows go.
COMPOSITOR_PLACES = DESKTOP.startswith("weston")
# Headless Weston takes no input from outside; its nested kind (on a private Xvfb) does.
TAKES_INPUT = not COMPOSITOR_PLACES or DESKTOP.endswith("-nested")
# GNOME's Wayland session: its screenshots here are rebuilt from the X windows, which shows a
# shaped window as its whole rectangle, and its own moves follow the seat's pointer, not the
# X server's test pointer. There the rules are read from the X side.
SCREEN_AS_SEEN = DESKTOP != "mutter-wayland"
POINTER_DRIVES_MOVES = DESKTOP != "mutter-wayland"
# Openbox and KWin offer minimising and maximising to every resizable window, whatever its
# hints ask for; the others take the hints.
WM_DRAWS_ALL_BUTTONS = DESKTOP in ("openbox", "kwin-x11")
# The program's application id: its desktop entry's name, which Wayland is given as its app id.
APP_ID = os.path.basename(glob.glob(os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "*.desktop"))[0])[:-8]
PANEL_EDGE = (100, 100, 255)
KEYPAD_FRAME = 3  # the keypad's dialog frame, around its panel


def near(colour, expected, tolerance=16):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def dark_pixels(shot, box):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(max(y0, 0), min(y1, shot.height))
               for x in range(max(x0, 0), min(x1, shot.width)) if max(shot.at(x, y)) < 80)


class Game:
    """The program, started with the desktop's session environment, in debug mode so that its
    key lines show which keys reached it. On Wayland its standard error also has the requests
    it makes of the compositor."""

    def __init__(self, desktop, workdir):
        self.desktop = desktop
        self.out_path = os.path.join(workdir, "out.txt")
        self.err_path = os.path.join(workdir, "err.txt")
        self.out = open(self.out_path, "w")
        self.err = open(self.err_path, "w")
        env = dict(desktop.program_env)
        if desktop.x_env is None:
            env["WAYLAND_DEBUG"] = "client"
        self.process = subprocess.Popen([PROGRAM, "-K407"], stdout=self.out, stderr=self.err,
                                        env=env, cwd=workdir)

    def lines(self):
        with open(self.out_path, errors="replace") as f:
            return f.read().splitlines()

    def saw_key(self, code):
        line = f"CMathwall2Dlg::OnKeyDown() nChar=0x{code:08x} "
        return wait_for(lambda: line in self.lines(), 5)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.err.close()


class XWindows:
    """The program's windows as the X server and the window manager have them."""

    def __init__(self, env, pid, screen):
        self.env = env
        self.pid = pid
        self.screen = screen  # (width, height)

    def find(self, name):
        out = subprocess.run(["xdotool", "search", "--pid", str(self.pid)], capture_output=True,
                             text=True, env=self.env).stdout.split()
        for wid in map(int, out):
            title = xw.prop(self.env, wid, "_NET_WM_NAME")
            if title == f'"{name}"' and xw.geometry(self.env, wid):
                return wid
        return None

    def layout(self, main, keypad, status):
        """Whether the companions stand where they belong against the main window now."""
        client = xw.geometry(self.env, main)
        frame = xw.outer(self.env, main)
        pad = xw.geometry(self.env, keypad) if keypad else None
        line = xw.geometry(self.env, status) if status else None
        if not client or not frame:
            return False
        area = xw.work_area(self.env, self.screen)
        pad_ok = pad is None or pad[:2] == xw.keypad_place(client, frame, pad[2:], area)
        line_ok = line is None or (line[0], line[1]) == (client[0], client[1])
        return pad_ok and line_ok


def check_hints(x, main, keypad, status):
    env = x.env
    types = xw.atoms(env, main, "_NET_WM_WINDOW_TYPE")
    check(types[:1] == ["_NET_WM_WINDOW_TYPE_NORMAL"], f"the main window is a normal window {types}")
    states = xw.atoms(env, main, "_NET_WM_STATE")
    check("_NET_WM_STATE_MODAL" not in states and "_NET_WM_STATE_SKIP_TASKBAR" not in states,
          f"the main window is not modal and on the task bar {states}")
    check(xw.prop(env, main, "WM_TRANSIENT_FOR") is None, "the main window is transient for nothing")
    motif = [int(v, 16) for v in (xw.prop(env, main, "_MOTIF_WM_HINTS") or "0,0,0").split(",")]
    # functions: resize 2, move 4, minimise 8, maximise 16, close 32
    check(motif[0] & 1 and motif[1] & 0x26 == 0x26 and not motif[1] & 0x18,
          f"its frame may resize, move and close, not minimise or maximise {motif}")
    allowed = xw.atoms(env, main, "_NET_WM_ALLOWED_ACTIONS")
    if allowed and not WM_DRAWS_ALL_BUTTONS:
        check(not any(a.startswith(("_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_MINIMIZE"))
                      for a in allowed) and "_NET_WM_ACTION_RESIZE" in allowed,
              "the window manager offers resizing, and no minimising or maximising")
    clients = xw.client_list(env)
    for wid, name in ((keypad, "keypad"), (status, "status line")):
        if wid is None:
            continue
        check(xw.atoms(env, wid, "_NET_WM_WINDOW_TYPE")[:1] == ["_NET_WM_WINDOW_TYPE_UTILITY"],
              f"the {name} is a utility window")
        check(f"{main:#x}" in (xw.prop(env, wid, "WM_TRANSIENT_FOR") or ""),
              f"the {name} belongs to the main window")
        # Weston's window manager writes the state itself, and has no task bar.
        if not COMPOSITOR_PLACES:
            check("_NET_WM_STATE_SKIP_TASKBAR" in xw.atoms(env, wid, "_NET_WM_STATE"),
                  f"the {name} stays off the task bar")
    if clients:
        check(main in clients, "the window manager lists the main window")


def check_stacking(x, main, companions, when):
    if not xw.stacking(x.env):
        return  # no window manager stacks anything

    def above():
        order = xw.stacking(x.env)
        return main in order and all(w in order and order.index(w) > order.index(main)
                                     for w in companions)
    check(wait_for(above, 3), f"the companions stand above the main window {when}")


def check_status_shown(desktop, origin, keypad_box=None):
    """The status line's black letters over the field at the client origin, and the field
    between them. Returns whether it showed."""
    def seen():
        shot = desktop.screenshot()
        x, y = origin
        box = (x, y, x + 220, y + 20)
        text = dark_pixels(shot, box)
        if keypad_box:
            text -= dark_pixels(shot, (max(box[0], keypad_box[0]), box[1],
                                       min(box[2], keypad_box[2]), box[3]))
        field = sum(1 for i in range(x + 2, x + 200, 3) if shot.at(i, y + 19)[1] > 200)
        return text > 20 and field > 30
    return wait_for(seen, 5)


def run_x11(desktop, game):
    x = XWindows(desktop.x_env, game.process.pid, desktop.size)
    main = wait_for(lambda: x.find(MAIN_NAME), 15)
    if not check(main is not None, "the main window shows"):
        return
    keypad = wait_for(lambda: x.find(KEYPAD_NAME), 5)
    status = None if COMPOSITOR_PLACES else wait_for(lambda: x.find(STATUS_NAME), 5)
    check(keypad is not None, "the keypad shows")
    if COMPOSITOR_PLACES:
        time.sleep(1.5)  # the program's own look at where the status line went
        check(x.find(STATUS_NAME) is None, "the status window stays hidden: the field shows the line")
    else:
        check(status is not None, "the status window shows")
    client = xw.geometry(x.env, main)
    check(client[2:] == (FIELD_W, FIELD_H), f"the client area is {FIELD_W} x {FIELD_H} {client}")
    check_hints(x, main, keypad, status)

    companions = [w for w in (keypad, status) if w]
    check_stacking(x, main, companions, "at start")
    if not COMPOSITOR_PLACES:
        check(wait_for(lambda: x.layout(main, keypad, status), 5),
              "the keypad at the frame's right edge, the status line at the client origin: "
              f"{[xw.outer(x.env, main)] + [xw.geometry(x.env, w) for w in (keypad, status)]}")
    client = xw.geometry(x.env, main)
    if SCREEN_AS_SEEN:
        # Weston does not tell the X server where it put the keypad: there it is found on the
        # screen, and the letters under it do not count.
        pad = xw.geometry(x.env, keypad)
        if COMPOSITOR_PLACES and pad:
            pad = panel_box(desktop.screenshot(), pad[2:])
        covered = (pad[0], pad[1], pad[0] + pad[2], pad[1] + pad[3]) if pad else None
        check(check_status_shown(desktop, client[:2], covered if COMPOSITOR_PLACES else None),
              "the status line's letters over the field, the field between them")
        def framed_panel():
            shot = desktop.screenshot()
            middle = pad[1] + pad[3] // 2
            return (not near(shot.at(pad[0], middle), PANEL_EDGE) and
                    near(shot.at(pad[0] + KEYPAD_FRAME, middle), PANEL_EDGE))
        check(pad is not None and wait_for(framed_panel, 3),
              "the keypad shows its panel in its dialog frame, above the main window")

    check(plays(desktop, client), "the game plays: the field changes")
    if not TAKES_INPUT:
        print("no input on this desktop: the rest needs keys and clicks")
        return
    desktop.keys("1")
    check(game.saw_key(0x31), "the keyboard reaches the game at start")
    if COMPOSITOR_PLACES:
        # The rest is the compositor's: where the keypad goes, and which window gets the
        # keyboard when a box closes (its X window manager ignores activation requests).
        quit_game(desktop, game, x)
        return

    frame = xw.outer(x.env, main)
    subprocess.run(["xdotool", "windowmove", str(main), str(frame[0] + 70), str(frame[1] + 50)],
                   env=x.env)
    check(wait_for(lambda: xw.geometry(x.env, main)[:2] != client[:2] and
                   x.layout(main, keypad, status), 5), "both follow a move of the main window")
    subprocess.run(["xdotool", "windowsize", str(main), "900", "560"], env=x.env)
    check(wait_for(lambda: xw.geometry(x.env, main)[2:] == (900, 560) and
                   x.layout(main, keypad, status), 5), "both follow a resize of the main window")
    subprocess.run(["xdotool", "windowsize", str(main), str(FIELD_W), str(FIELD_H)], env=x.env)
    wait_for(lambda: xw.geometry(x.env, main)[2:] == (FIELD_W, FIELD_H) and
             x.layout(main, keypad, status), 5)

    # Against the screen's right edge, or as far as the window manager lets it go, the keypad
    # stays on the screen, inside the main window's right edge; it goes back out with the window.
    frame = xw.outer(x.env, main)
    subprocess.run(["xdotool", "windowmove", str(main), str(desktop.size[0] - frame[2] // 2),
                    str(frame[1])], env=x.env)
    area = xw.work_area(x.env, desktop.size)

    def inside_right_edge():
        pad = xw.geometry(x.env, keypad)
        now = xw.geometry(x.env, main)
        return (pad and now and now[0] > frame[0] and x.layout(main, keypad, status) and
                pad[0] + pad[2] <= area[0] + area[2] and pad[0] < now[0] + now[2])
    check(wait_for(inside_right_edge, 5), "at the screen's right edge the keypad stays on the "
          f"screen, inside the window: {xw.outer(x.env, main)} {xw.geometry(x.env, keypad)}")
    subprocess.run(["xdotool", "windowmove", str(main), str(frame[0]), str(frame[1])], env=x.env)

    def beside():
        pad = xw.geometry(x.env, keypad)
        now = xw.geometry(x.env, main)
        return (pad and now and now[0] < frame[0] + 100 and x.layout(main, keypad, status) and
                pad[0] >= now[0] + now[2])
    check(wait_for(beside, 5), "and goes back beside it with the window")

    if POINTER_DRIVES_MOVES:
        # A drag on the keypad's left strip, at a hand's pace, moves all three alike.
        before = xw.geometry(x.env, main)
        pad = xw.geometry(x.env, keypad)
        px, py = pad[0] + KEYPAD_FRAME + 3, pad[1] + pad[3] // 2
        subprocess.run(["xdotool", "mousemove", str(px), str(py), "mousedown", "1", "sleep", "0.3",
                        "mousemove", str(px - 80), str(py + 60), "sleep", "0.3",
                        "mousemove", str(px - 160), str(py + 120), "sleep", "0.3", "mouseup", "1"],
                       env=x.env)
        moved = wait_for(lambda: xw.geometry(x.env, main)[:2] == (before[0] - 160, before[1] + 120)
                         and x.layout(main, keypad, status), 5)
        check(moved, f"a drag on the keypad moves all three by (-160, +120): {before[:2]} -> "
                     f"{xw.geometry(x.env, main)[:2]}")
        check_stacking(x, main, companions, "after the drag")

        # A drag let go of as soon as it moved, which the program reads only once the button is
        # up, asks the window manager for no move: one waiting for a release that has been
        # would keep the keyboard from the game.
        pad = xw.geometry(x.env, keypad)
        px, py = pad[0] + KEYPAD_FRAME + 3, pad[1] + pad[3] // 2
        subprocess.run(["xdotool", "mousemove", str(px), str(py), "mousedown", "1", "sleep", "0.3",
                        "mousemove", str(px + 40), str(py + 30), "mouseup", "1"], env=x.env)
        time.sleep(0.5)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], env=x.env)
        desktop.keys("6")
        check(game.saw_key(0x36), "the keyboard reaches the game after a drag let go of at once")

    # A click on the keypad asks for the keyboard for it. Where the keyboard has gone back to
    # the main window before the window manager answers, as when the program is slow to read the
    # click, the window manager may turn the request down: the keys still reach the game.
    pad = xw.geometry(x.env, keypad)
    os.kill(game.process.pid, signal.SIGSTOP)
    try:
        desktop.click(pad[0] + pad[2] // 2, pad[1] + pad[3] // 2)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], env=x.env)
    finally:
        os.kill(game.process.pid, signal.SIGCONT)
    time.sleep(1)
    # A window manager that granted the request gave the keypad the keyboard; this takes it back.
    subprocess.run(["xdotool", "windowfocus", "--sync", str(main)], env=x.env)
    desktop.keys("7")
    check(game.saw_key(0x37), "the keyboard reaches the game after a click on the keypad "
          "whose request for the keyboard came late")

    # A click on a digit of the keypad leaves the keyboard where the window manager put it,
    # the keypad perhaps: the digits typed next reach the game all the same.
    desktop.click(*button_eight(xw.geometry(x.env, keypad)))
    time.sleep(0.5)
    desktop.keys("9")
    check(game.saw_key(0x39), "the keyboard reaches the game after a click on a keypad digit")

    # The keypad's close button hides it and hands the keyboard back.
    pad = xw.geometry(x.env, keypad)
    desktop.click(*close_button(pad))
    check(wait_for(lambda: xw.geometry(x.env, keypad) is None, 3), "× hides the keypad")
    desktop.keys("2")
    check(game.saw_key(0x32), "the keyboard reaches the game after ×")

    # The right-click menu brings it back, in its place.
    client = xw.geometry(x.env, main)
    desktop.click(client[0] + 400, client[1] + 300, 3)
    time.sleep(0.5)
    desktop.click(client[0] + 430, client[1] + 312)
    check(wait_for(lambda: xw.geometry(x.env, keypad) is not None, 3),
          "the menu's item shows the keypad again")
    check(wait_for(lambda: x.layout(main, keypad, status), 3), "at the main window's right edge")
    check("_NET_WM_STATE_SKIP_TASKBAR" in xw.atoms(x.env, keypad, "_NET_WM_STATE"),
          "and still off the task bar")
    check_stacking(x, main, companions, "after the keypad came back")

    # Every box hands the keyboard back to the game when it closes. The close box is the
    # window manager's: it is asked to close the window as its close box would.
    def close_box():
        subprocess.run(["wmctrl", "-i", "-c", hex(main)], env=x.env)
    asks = [(lambda: desktop.keys("Escape"), "Escape", QUIT_NAME, 0x33),
            (lambda: desktop.keys("F1"), "F1", ABOUT_NAME, 0x34)]
    if desktop.wm_name:
        asks.append((close_box, "the close box", QUIT_NAME, 0x35))
    for ask, how, name, code in asks:
        ask()
        box = wait_for(lambda: x.find(name), 5)
        if not check(box is not None, f"{how} opens the box {name}"):
            continue
        focused = wait_for(lambda: xw.focused_window(x.env) == box, 3)
        check(focused, f"the box {name} has the keyboard")
        desktop.keys("Escape")
        check(wait_for(lambda: x.find(name) is None, 3), "Escape closes it")
        check(game.process.poll() is None, "and the game goes on")
        desktop.keys(chr(code))
        check(game.saw_key(code), f"the keyboard reaches the game after the box {name}")

    quit_game(desktop, game, x)


def quit_game(desktop, game, x):
    desktop.keys("Escape")
    if check(wait_for(lambda: x.find(QUIT_NAME), 5) is not None, "Escape asks the quit question"):
        desktop.keys("Return")
        try:
            status_code = game.process.wait(10)
        except subprocess.TimeoutExpired:
            status_code = None
        check(status_code == 0, f"Yes ends the program with status 0 (got {status_code})")


def plays(desktop, client):
    """Whether the field changes between two screenshots: the ball moves."""
    x, y, w, h = client
    first = desktop.screenshot()
    return wait_for(lambda: (lambda s: any(s.at(i, j) != first.at(i, j)
                                           for i in range(x, x + w, 4)
                                           for j in range(y + 100, y + h, 4)))(
        desktop.screenshot()), 5)


def close_button(pad):
    """The middle of the keypad's × button, at (75.5, 6) of its 81 x 119 units inside the
    frame."""
    w, h = pad[2] - 2 * KEYPAD_FRAME, pad[3] - 2 * KEYPAD_FRAME
    return pad[0] + KEYPAD_FRAME + w * 755 // 810, pad[1] + KEYPAD_FRAME + h * 6 // 119


def button_eight(pad):
    """The middle of the keypad's 8 button, at (40.5, 19) of its 81 x 119 units inside the
    frame."""
    w, h = pad[2] - 2 * KEYPAD_FRAME, pad[3] - 2 * KEYPAD_FRAME
    return pad[0] + KEYPAD_FRAME + w * 405 // 810, pad[1] + KEYPAD_FRAME + h * 19 // 119


def panel_box(shot, size):
    """The keypad of the given size on a screenshot: (x, y, width, height), found by the first
    pixel of its panel's outermost colour, inside its frame."""
    for y in range(shot.height):
        for x in range(shot.width):
            if shot.at(x, y) == PANEL_EDGE and shot.at(x, y + 1) == PANEL_EDGE:
                return x - KEYPAD_FRAME, y - KEYPAD_FRAME, size[0], size[1]
    return None


def field_box(shot):
    """The field in a screenshot where nothing says where the window went: the bounding box of
    its green background, the colour of the gradient from pale at the top to (50, 255, 50)."""
    xs, ys = [], []
    for y in range(0, shot.height, 2):
        for x in range(0, shot.width, 2):
            r, g, b = shot.at(x, y)
            if g > 235 and abs(r - b) < 12 and 30 < r < 215:
                xs.append(x)
                ys.append(y)
    if len(xs) < 1000:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def run_wayland(desktop, game):
    shot = wait_for(lambda: (lambda s: s if field_box(s) else None)(desktop.screenshot()), 15)
    if not check(shot is not None, "the field shows"):
        return
    x0, y0, x1, y1 = field_box(shot)
    check(abs((x1 - x0) - FIELD_W) <= 4 and abs((y1 - y0) - FIELD_H) <= 4,
          f"the field is {FIELD_W} x {FIELD_H}: {x1 - x0 + 1} x {y1 - y0 + 1}")
    with open(game.err_path, errors="replace") as err:
        check(f'set_app_id("{APP_ID}")' in err.read(),
              f"the windows' app id is the desktop entry's name, {APP_ID}")
    check(check_status_shown(desktop, (x0, y0)), "the status line's letters over the field")
    def keypad_shows():
        s = desktop.screenshot()
        return sum(1 for y in range(0, s.height, 4) for x in range(0, s.width, 4)
                   if near(s.at(x, y), PANEL_EDGE, 10)) > 20
    check(wait_for(keypad_shows, 5), "the keypad shows somewhere")
    check(plays(desktop, (x0, y0, x1 - x0, y1 - y0)), "the game plays: the field changes")
    if not TAKES_INPUT:
        print("no input on this desktop: the keys are checked on its nested kind")
        return
    desktop.keys("1")
    check(game.saw_key(0x31), "the keyboard reaches the game")


def main():
    for tool in ("xdotool", "xwininfo", "xprop", "wmctrl"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77
    workdir = tempfile.mkdtemp(prefix=f"mathwall2-{DESKTOP}-")
    game = None
    try:
        with Desktop(DESKTOP, workdir) as desktop:
            print(f"desktop {DESKTOP}, window manager {desktop.wm_name!r}", flush=True)
            game = Game(desktop, workdir)
            if desktop.x_env is None:
                run_wayland(desktop, game)
            else:
                run_x11(desktop, game)
            game.stop()
    except Skip as e:
        print(f"skipped: {e}")
        return 77
    except Exception:
        failures.append("the driver stopped")
        raise
    finally:
        if game:
            game.stop()
            if failures and os.path.exists(game.err_path):
                print("the program's standard error, last lines:")
                print("".join(open(game.err_path, errors="replace").readlines()[-30:]))
        shutil.rmtree(workdir, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
