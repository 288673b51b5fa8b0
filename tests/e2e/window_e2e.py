#!/usr/bin/env python3
"""The real program in a real X server: driven with xdotool, checked on screenshots.

Usage: window_e2e.py PROGRAM. Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import
is missing, 0 when every check passed, 1 otherwise.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktops  # noqa: E402
import x11_windows as xw  # noqa: E402
from desktops import wait_for  # noqa: E402
from verdict import check, failures, verdict  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
FIELD_W, FIELD_H = 684, 441
KEYPAD_FRAME = 3  # the keypad's dialog frame, around its panel
SCREEN_W, SCREEN_H = 2000, 1200


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True, env=ENV).stdout


def run_bytes(*args):
    return subprocess.run(args, check=True, capture_output=True, env=ENV).stdout


def try_run(*args):
    return subprocess.run(args, capture_output=True, text=True, env=ENV)


def Shot():
    """A screenshot of the whole screen."""
    return desktops.Shot(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                        check=True, capture_output=True, env=ENV).stdout)


def near(colour, expected, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def window(name):
    out = try_run("xdotool", "search", "--onlyvisible", "--name", name).stdout.split()
    return int(out[0]) if out else None


def geometry(wid):
    values = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell",
                                                  str(wid)).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def count(shot, box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(shot.at(x, y)))


RED = (255, 0, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)


def check_scaled_status_line(workdir):
    """On a screen of two device pixels per pixel the status line is shaped to its letters in
    the screen's pixels: no white key colour shows between them, and the letters are whole."""
    scaled, status_id = start_shown([PROGRAM], dict(ENV, QT_SCALE_FACTOR="2"), workdir, "scaled",
                                    lambda _: window("Mathwall2 status"))
    try:
        check(status_id is not None, "at twice the density the status line shows")
        if status_id is None:
            return
        time.sleep(0.5)
        sx, sy, sw, sh = geometry(status_id)
        shot = Shot()
        box = (sx, sy, sx + sw, sy + sh)
        white = count(shot, box, lambda c: c == (255, 255, 255))
        dark = count(shot, box, lambda c: max(c) < 80)
        check(white == 0 and dark > 400,
              f"at twice the density, the letters whole and no white between them: {white} white,"
              f" {dark} dark pixels")
    finally:
        scaled.kill()
        scaled.wait()


def error_log(workdir, name):
    """Where a program started for one check writes its standard error, shown if a check fails:
    a sanitizer's report ends the program, and a window that never shows says nothing."""
    return os.path.join(workdir, f"err-{name}.txt")


def start_shown(argv, env, workdir, name, find, out_path=None):
    """Starts the program, its standard output written to out_path if given, and waits up to
    30 s for find(program) to show; returns the program and what find found, or None.

    This X server (xorg-server 21.1), when a client's connection breaks while another connects,
    can shut the new connection down with the old one, and the program then ends at once, unable
    to connect: such a start is made again, up to three times in all. Any other end is left for
    the checks to see."""
    for _ in range(3):
        log = error_log(workdir, name)
        before = os.path.getsize(log) if os.path.exists(log) else 0
        with open(out_path or os.devnull, "w") as out, open(log, "a") as err:
            program = subprocess.Popen(argv, env=env, cwd=workdir, stdout=out, stderr=err)
        found = wait_for(lambda: find(program) or program.poll() is not None, 30)
        if found is not True:
            return program, found or None
        program.wait()
        with open(log, "rb") as errors:
            errors.seek(before)
            if b"could not connect to display" not in errors.read():
                return program, None
        print(f"note: the X server cut off a start of the program ({name}); starting it again",
              flush=True)
    return program, None


def main_window_of(program):
    """The main window of a running program, found by its process and its size."""
    found = try_run("xdotool", "search", "--onlyvisible", "--pid", str(program.pid)).stdout
    return next((int(w) for w in found.split() if geometry(int(w))[2:] == (FIELD_W, FIELD_H)),
                None)


def check_legacy_title(workdir):
    """In a locale that is not UTF-8 the main window's legacy name still reads its caption."""
    program, main_id = start_shown([PROGRAM], dict(ENV, LC_ALL="C"), workdir, "legacy",
                                   main_window_of)
    try:
        name = subprocess.run(["xprop", "-id", str(main_id), "WM_NAME"], capture_output=True,
                              text=True, env=dict(ENV, LC_ALL="C.UTF-8")).stdout.strip()
        check(name == 'WM_NAME(UTF8_STRING) = "☆☆Mathwall２☆☆"',
              f"under LC_ALL=C the legacy name is the caption, in UTF-8: {name}")
    finally:
        program.kill()
        program.wait()
        wait_for(lambda: window("Mathwall2") is None, 5)


def quit_box_look(workdir, language):
    """The quit question as the program shows it to a user of the given language (none: the
    locale's own): the box's size and pixels."""
    env = {k: v for k, v in ENV.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    env["LANG"] = "C.UTF-8"
    if language:
        env["LANGUAGE"] = language
    program, main_id = start_shown([PROGRAM], env, workdir, "quit", main_window_of)
    try:
        if main_id is None:
            return None
        # A key sent before the window has taken the focus is lost on a slow start (under
        # ThreadSanitizer, say): Escape again until the question shows.
        box = None
        for _ in range(5):
            run("xdotool", "windowfocus", "--sync", str(main_id))
            run("xdotool", "key", "Escape")
            box = wait_for(lambda: window("^Mathwall2$"), 3)
            if box is not None:
                break
        if box is None:
            return None
        time.sleep(0.5)
        return geometry(box)[2:], run_bytes("import", "-window", str(box), "-depth", "8", "ppm:-")
    finally:
        program.kill()
        program.wait()
        wait_for(lambda: window("Mathwall2") is None, 5)


def check_quit_buttons_follow_the_language(workdir):
    """Qt's buttons read はい and いいえ for a Japanese user: the quit question looks the same
    each time in English and otherwise in Japanese. The language alone is set, which leaves the
    fonts as they are, so only the buttons can differ."""
    looks = [quit_box_look(workdir, language) for language in (None, None, "ja")]
    check(None not in looks, "the quit question shows on each desktop")
    if None not in looks:
        check(looks[0] == looks[1] and looks[2] != looks[0],
              "the quit question's buttons are Qt's English ones, and Japanese for a Japanese "
              "user")


def main():
    global ENV
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77
    ENV = dict(os.environ)
    ENV.pop("QT_QPA_PLATFORM", None)
    # The X server picks a free display and writes its number once it takes connections: a
    # number chosen here could be another server's, which the test would then talk to.
    ready, announce = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(announce), "-screen", "0",
                             f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp"], pass_fds=(announce,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(announce)
    workdir = tempfile.mkdtemp()
    game = None
    try:
        with os.fdopen(ready) as numbers:
            number = numbers.readline().strip()
        if not number:
            print("FAIL the X server did not start")
            return 1
        ENV["DISPLAY"] = f":{number}"
        out_path = os.path.join(workdir, "out.txt")
        game, main_id = start_shown([PROGRAM, "-K407"], ENV, workdir, "game",
                                    lambda _: window("☆☆Mathwall２☆☆"), out_path)
        check(main_id is not None, "the main window shows, with its caption")
        if main_id is None:
            return 1
        time.sleep(0.3)
        mx, my, mw, mh = geometry(main_id)
        check((mw, mh) == (FIELD_W, FIELD_H), f"the client area is {FIELD_W} x {FIELD_H}")
        run("xdotool", "windowfocus", "--sync", str(main_id))
        # Keys the game does nothing with still reach it, each with its own code.
        run("xdotool", "key", "shift", "semicolon")

        # The first frame: background, ten yellow blocks, paddle, the status text, the keypad.
        shot = Shot()
        check(near(shot.at(mx + 5, my + FIELD_H - 2), (50, 255, 50), 20),
              "green background at the bottom")
        check(all(shot.at(mx + 70 + 60 * i, my + 130) in (YELLOW, RED) for i in range(10)),
              "ten blocks in the first row")
        check(shot.at(mx + 350, my + 405) == BLUE, "the paddle at 300 to 400")
        check(count(shot, (mx, my, mx + 220, my + 20), lambda c: max(c) < 80) > 30,
              "black status text over the field's top-left corner")
        check(near(shot.at(mx + 10, my + 19), (200, 255, 200), 30),
              "the field shows through the status line")
        pad_id = window("Mathwall2 keypad")
        check(pad_id is not None, "the keypad shows")
        px, py, pw, ph = geometry(pad_id)
        check(px == mx + mw and py == my, "the keypad hangs on the main window's right side")
        check(not near(shot.at(px + 1, py + ph // 2), (100, 100, 255), 16) and
              near(shot.at(px + KEYPAD_FRAME, py + ph // 2), (100, 100, 255), 16),
              "the keypad's panel, edge colour outermost, in a dialog frame")
        check(shot.at(px + pw // 2, py + ph - 4) != (0, 0, 0), "keypad panel is painted")

        # A block turns red and its question appears; typing adds to it.
        line_box = (mx + 180, my + 25, mx + FIELD_W, my + 90)  # where the question line shows

        def question():
            s = Shot()
            red = count(s, line_box, lambda c: c == RED)
            return s if red > 300 else None
        shot = wait_for(question, 6)
        check(shot is not None, "a struck block's question line appears in red")
        if shot:
            check(any(shot.at(mx + 70 + 60 * i, my + 130) == RED for i in range(10)),
                  "the selected block is red")
            def line_end(s):
                x0, y0, x1, y1 = line_box
                return max((x for x in range(x0, x1) for y in range(y0, y1, 3) if s.at(x, y) == RED),
                           default=0)
            # Paused, the line is measured where it stands: the ball may have struck another
            # block since. Three digits complete no answer of the first stage, so no check
            # takes them away again, whatever paints follow; a paused game paints only when the
            # window asks.
            run("xdotool", "key", "Pause")
            time.sleep(0.3)
            before = line_end(wait_for(question, 3) or shot)
            run("xdotool", "key", "1", "1", "1")
            run("xdotool", "windowsize", "--sync", str(main_id), str(FIELD_W + 1), str(FIELD_H))
            grown = wait_for(lambda: line_end(Shot()) > before + 10, 3)
            run("xdotool", "windowsize", "--sync", str(main_id), str(FIELD_W), str(FIELD_H))
            run("xdotool", "key", "Pause")
            check(grown, "typed digits show at the end of the question line")

        # The close button hides the keypad; then the paddle follows the mouse. The × button is
        # at (75.5, 6) of the keypad's 81 x 119 units, inside its frame.
        cw, ch = pw - 2 * KEYPAD_FRAME, ph - 2 * KEYPAD_FRAME
        run("xdotool", "mousemove", str(px + KEYPAD_FRAME + cw * 755 // 810),
            str(py + KEYPAD_FRAME + ch * 6 // 119), "click", "1")
        check(wait_for(lambda: window("Mathwall2 keypad") is None, 3), "× hides the keypad")
        run("xdotool", "mousemove", str(mx + 500), str(my + 300))

        def paddle_under_mouse():
            s = Shot()
            return s.at(mx + 460, my + 405) == BLUE and s.at(mx + 540, my + 405) == BLUE
        check(wait_for(paddle_under_mouse, 3), "the paddle centres under the mouse")
        # A right click offers the item that brings the keypad back.
        run("xdotool", "click", "3")
        time.sleep(0.3)
        run("xdotool", "mousemove", str(mx + 530), str(my + 312), "click", "1")
        check(wait_for(lambda: window("Mathwall2 keypad") is not None, 3),
              "the right-click menu's item shows the keypad again")

        # Twice the size: every element twice as large.
        run("xdotool", "windowsize", "--sync", str(main_id), str(2 * FIELD_W), str(2 * FIELD_H))

        def doubled():
            s = Shot()
            row_colours = [s.at(mx + 2 * (70 + 60 * i), my + 260) for i in range(10)]
            return s if sum(c in (YELLOW, RED) for c in row_colours) >= 8 else None
        shot = wait_for(doubled, 3)
        check(shot is not None, "blocks at twice their places")
        shot = shot or Shot()
        check(shot.at(mx + 2 * (40 + 1), my + 2 * 120 + 1) != YELLOW and
              shot.at(mx + 2 * 40 + 5, my + 2 * 120 + 5) in (YELLOW, RED, (0, 0, 0)),
              "block outlines scaled too")
        npx, npy, npw, nph = geometry(window("Mathwall2 keypad"))
        # Where it has no room beside the window, it stands inside the window's right edge.
        # No window manager, no frame.
        client = (mx, my, 2 * FIELD_W, 2 * FIELD_H)
        place = xw.keypad_place(client, client, (npw, nph), (0, 0, SCREEN_W, SCREEN_H))
        check(npx == place[0], f"the keypad follows the resized window's edge, on the screen: {npx}")

        def answer_question(asked_by, key, what):
            """Asks the quit question one way and answers it with a key."""
            asked_by()
            box = wait_for(lambda: window("^Mathwall2$"), 3)
            check(box is not None, what)
            if box:
                run("xdotool", "windowfocus", "--sync", str(box))
                run("xdotool", "key", key)

        def escape():
            run("xdotool", "windowfocus", "--sync", str(main_id))
            run("xdotool", "key", "Escape")

        # Escape, then No: the game goes on.
        answer_question(escape, "Escape", "Escape asks the quit question")
        check(wait_for(lambda: window("^Mathwall2$") is None, 3), "Escape answers No")
        check(game.poll() is None, "No keeps the program running")

        # In debug mode Ctrl+C and Ctrl+\ do not end the program; a termination request asks
        # the quit question.
        for sig, key in ((signal.SIGINT, "Ctrl+C"), (signal.SIGQUIT, "Ctrl+\\")):
            game.send_signal(sig)
            time.sleep(0.5)
            check(game.poll() is None, f"{key} leaves the debug-mode program running")
        answer_question(lambda: game.send_signal(signal.SIGTERM), "Escape",
                        "a termination request asks the quit question")
        wait_for(lambda: window("^Mathwall2$") is None, 3)
        check(game.poll() is None, "and No keeps it running")

        # Escape, then Yes (the default button): the program ends with status 0.
        answer_question(escape, "Return", "Escape asks again")
        try:
            status = game.wait(10)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"Yes ends the program with status 0 (got {status})")
        lines = open(out_path).read().splitlines()
        check(lines[:3] == ["********** Start Kestrel DEBUG MODE  *******", "DEBUG_MODE ON",
                            "CurrentDir=" + os.path.dirname(PROGRAM)], "the debug banner")
        check("CMathwall2Dlg::OnShowWindow(bShow=1, nStatus=0)" in lines, "the show line")
        check("CMathwall2Dlg::OnKeyDown() nChar=0x00000031 " in lines, "the typed digit's line")
        check("CMathwall2Dlg::OnKeyDown() nChar=0x00000010 " in lines, "Shift's line")
        check("CMathwall2Dlg::OnKeyDown() nChar=0x000000ba " in lines,
              "the line of the key where the US keyboard has the semicolon")
        check(lines[-1:] == ["CMathwall2Dlg::OnShowWindow(bShow=0, nStatus=0)"],
              "the hide line last")

        # Without the switch the program prints nothing at all.
        quiet = subprocess.run(["timeout", "-s", "KILL", "4", PROGRAM, "-K40", "x"],
                               capture_output=True, env=ENV, cwd=workdir)
        check(quiet.stdout == b"", "without the switch nothing is printed")

        # Started outside any graphical session, the program says so instead of Qt's advice.
        bare = {k: v for k, v in ENV.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        alone = subprocess.run(["timeout", "-s", "KILL", "10", PROGRAM], capture_output=True,
                               text=True, env=bare, cwd=workdir)
        check(alone.returncode == 1 and "no graphical session" in alone.stderr and
              "einstall" not in alone.stderr,
              f"without a display it says so and exits 1 (got {alone.returncode}: {alone.stderr!r})")

        check_scaled_status_line(workdir)
        check_legacy_title(workdir)
        check_quit_buttons_follow_the_language(workdir)
    except Exception:
        failures.append("the driver stopped")
        raise
    finally:
        if game and game.poll() is None:
            game.kill()
        for log in sorted(f for f in os.listdir(workdir) if f.startswith("err")) if failures else []:
            print(f"the program's standard error ({log}), last lines:")
            print("".join(open(os.path.join(workdir, log)).readlines()[-40:]))
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(workdir, ignore_errors=True)
    return verdict()


if __name__ == "__main__":
    sys.exit(main())
