#!/usr/bin/env python3
"""The program as a screen reader reads it: the accessibility tree and its change events, read
through the desktop's accessibility bus (AT-SPI) with pyatspi, while a question is answered.

Usage: a11y_e2e.py PROGRAM. Runs itself again inside a private D-Bus session with a private
accessibility bus and X server. Exits 77 (skipped) when a tool it needs is missing, 0 when
every check passed, 1 otherwise.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from verdict import check, main_of_session_script

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
OPERATIONS = {"＋": lambda a, b: a + b, "－": lambda a, b: a - b, "×": lambda a, b: a * b,
              "÷": lambda a, b: a // b}


def outer(program):
    for tool in ("Xvfb", "xdotool", "dbus-run-session", BUS_LAUNCHER):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return 77
    # Debian installs pyatspi for the system's own Python, which may not be the one running.
    python = next((p for p in (sys.executable, "/usr/bin/python3") if os.path.exists(p) and
                   subprocess.run([p, "-c", "import pyatspi"], capture_output=True).returncode == 0),
                  None)
    if python is None:
        print("skipped: no Python here has pyatspi")
        return 77
    env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "AT_SPI"))}
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.run(["dbus-run-session", "--", python, os.path.abspath(__file__),
                           "--inside", program], env=env).returncode


def wait_for(condition, seconds, pump):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    return None


def inside(program):
    import pyatspi
    from gi.repository import GLib

    context = GLib.MainContext.default()

    def pump():
        while context.iteration(False):
            pass

    def descendants(node):
        for i in range(node.childCount if node else 0):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield child
                yield from descendants(child)

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "mathwall2":
                return app
        return None

    def find(test):
        app = application()
        return next((n for n in descendants(app) if test(n)), None) if app else None

    display = f":{os.getpid() % 400 + 500}"
    workdir = tempfile.mkdtemp()
    env = dict(os.environ, DISPLAY=display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    told = []  # (object, name) of every name change the program announced
    try:
        os.environ.update(DISPLAY=display)
        # The accessibility bus is up once the registry answers.
        wait_for(lambda: pyatspi.Registry.getDesktop(0) is not None, 10, pump)

        def on_name(event):
            # The event names the object alone: its name is read now, and may have changed
            # again since, as the complete answer does within a frame.
            try:
                told.append((event.source, event.source.name))
            except Exception:  # an object gone by the time it is read
                pass

        pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
        game = subprocess.Popen([program], env=env, cwd=workdir, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        def the_field():
            frame = find(lambda n: n.getRoleName() == "frame" and n.name == "☆☆Mathwall２☆☆")
            return next((n for n in descendants(frame) if n.getRoleName() == "label"), None)
        # A slow build (the sanitizers') may take a while to offer its tree.
        field = wait_for(the_field, 60, pump)
        check(field is not None, "the main window's field is in the tree, as a label")
        status = wait_for(lambda: find(lambda n: (n.name or "").startswith("Stage:")), 20, pump)
        check(status is not None and status.name == "Stage:1, Level:1, 正解:0, 不正解:0",
              f"the status line reads the counters: {status.name if status else None}")
        if field is None or status is None:
            return
        main = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid),
                               "--name", "Mathwall"], capture_output=True, text=True,
                              env=env).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", main[0]], env=env, check=True)
        keys = lambda keys: subprocess.run(["xdotool", "key", "--delay", "40"] + keys, env=env,
                                           check=True)
        def right():
            counted = re.search(r"(?<!不)正解:(\d+)", status.name or "")
            return int(counted.group(1)) if counted else -1

        # The ball selects a block and the question is answered. The ball may select another
        # block meanwhile, which takes the digits typed after it: then the entry is cleared and
        # the new question answered, a few times at most.
        answered = None
        for _ in range(5):
            start = len(told)
            keys(["BackSpace"])
            line = wait_for(lambda: field.name if (field.name or "").endswith("= ") else None, 30,
                            pump)
            if line is None:
                break
            first, op, second, _ = line.split(" ", 3)
            answer = str(OPERATIONS[op](int(first), int(second)))
            keys([answer[0]])
            if len(answer) > 1:
                if not wait_for(lambda: field.name == line + answer[0], 5, pump):
                    continue
                read_digit = field.name
                keys(list(answer[1:]))
            if wait_for(lambda: right() == 1, 5, pump):
                answered = (start, line, answer)
                break
        check(answered is not None, f"a selected block's question is read and answered: "
                                    f"the status line reads {status.name!r}")
        if answered is None:
            return
        start, line, answer = answered
        if len(answer) > 1:
            check(read_digit == line + answer[0],
                  f"after the first digit it reads {line + answer[0]!r}: {read_digit!r}")
        # One announcement for each change of the line since the answer was begun: each digit
        # and the block gone (the question may have been announced before). The names are read
        # when the announcement arrives, so a late one may read as a later line.
        changes = len(answer) + 1
        fields = lambda: [name for source, name in told[start:] if source == field]
        wait_for(lambda: len(fields()) >= changes, 5, pump)
        check(len(fields()) >= changes,
              f"each change of the line was announced, down to the block gone: {fields()}")
        check(any(name.startswith("Stage:1, Level:1, 正解:1") for _, name in told),
              "the status line's change was announced")
    finally:
        if game:
            game.kill()
            game.wait()
        for process in (bus, xvfb):
            process.terminate()
            process.wait()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main_of_session_script(inside, outer))
