#!/usr/bin/env python3
"""The program as Orca speaks it: a private desktop session (X server, D-Bus session bus,
accessibility bus, openbox, a PulseAudio null sink, speech-dispatcher with espeak-ng, Orca), a
short game played with the keyboard, and what Orca spoke read back from its debug output.

Usage: orca_e2e.py PROGRAM. Runs itself again inside a private D-Bus session. Exits 77
(skipped) when a tool it needs is missing or another Orca of this user is running, 0 when every
check passed, 1 otherwise.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from verdict import check, failures, main_of_session_script

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# Orca is a Python program of the system's own Python, with its own modules.
SYSTEM_PYTHON = "/usr/bin/python3"
TOOLS = ("Xvfb", "xdotool", "dbus-run-session", "openbox", "pulseaudio", "speech-dispatcher",
         "orca", "espeak-ng", BUS_LAUNCHER, SYSTEM_PYTHON)
MAIN_NAME = "☆☆Mathwall２☆☆"
OPERATIONS = {"+": lambda a, b: a + b, "−": lambda a, b: a - b, "×": lambda a, b: a * b,
              "÷": lambda a, b: a // b}
QUESTION = re.compile(r"^(\d+) ([+−×÷]) (\d+) =$")
# Orca writes its debug file through a buffer; started this way it writes every line at once.
ORCA_LAUNCHER = """
import builtins, runpy, sys
debug_file = sys.argv[1]
plain_open = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file:
        return plain_open(file, mode, buffering=1, encoding="utf-8")
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca", "--debug-file", debug_file]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


def outer(program):
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        return 77
    # Orca will not start beside another Orca of the same user, and the test must not end one.
    others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            capture_output=True, text=True).stdout.split()
    if others:
        print(f"skipped: Orca is running already for this user (process {', '.join(others)})")
        return 77
    env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "AT_SPI", "QT_"))}
    return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                           "--inside", program], env=env).returncode


class Session:
    """The services of a desktop session, each its own process, ended by its own id."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.processes = []
        home = os.path.join(workdir, "home")
        runtime = os.path.join(workdir, "run")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700)
        self.display = f":{os.getpid() % 400 + 100}"
        self.env = dict(os.environ, DISPLAY=self.display, HOME=home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), LANG="C.UTF-8",
                        LANGUAGE="", LC_ALL="")
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "PULSE_SERVER"):
            self.env.pop(name, None)

    def start(self, name, command):
        log = open(os.path.join(self.workdir, name + ".log"), "w")
        process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        return process

    def end(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Orca:
    """Orca's speech, read from its debug file: each SPEECH OUTPUT line's text, in order."""

    # The text, then the voice: "SPEECH OUTPUT: '7 + 5 ='{'established': False}".
    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{[^{}]*\}$")

    def __init__(self, path):
        self.path = path
        self.read = 0  # lines read so far
        self.passed = []  # what was spoken before the utterance waited for last

    def spoken(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8", errors="replace") as debug:
            return [m.group(1).strip() for m in map(self.LINE.search, debug) if m]

    def wait_for(self, test, seconds):
        """Waits for an utterance not yet taken that passes the test; takes it and those before
        it, and returns it, or None."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            lines = self.spoken()
            for i in range(self.read, len(lines)):
                if test(lines[i]):
                    self.passed = lines[self.read:i]
                    self.read = i + 1
                    return lines[i]
            time.sleep(0.05)
        return None

    def said(self, text, seconds=10):
        return self.wait_for(lambda line: line.rstrip(".") == text, seconds) is not None


def answer_of(question):
    first, op, second = QUESTION.match(question).groups()
    return str(OPERATIONS[op](int(first), int(second)))


def wrong_answer_of(question):
    """A wrong answer with as many digits as the right one, which is checked at once."""
    right = answer_of(question)
    wrong = str(int(right) + 1)
    return wrong if len(wrong) == len(right) else str(int(right) - 1)


def inside(program):
    workdir = tempfile.mkdtemp(prefix="mathwall2-orca-")
    session = Session(workdir)
    env = session.env
    orca = Orca(os.path.join(workdir, "orca-debug.txt"))
    games = []
    try:
        session.start("xvfb", ["Xvfb", session.display, "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp"])
        for _ in range(100):
            if subprocess.run(["xdotool", "getmouselocation"], env=env,
                              capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        session.start("at-spi-bus", [BUS_LAUNCHER, "--launch-immediately"])
        session.start("openbox", ["openbox"])
        session.start("pulseaudio", ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                     "-L", "module-native-protocol-unix", "-L",
                                     "module-null-sink", "-L", "module-always-sink"])
        session.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0"])
        session.start("orca", [SYSTEM_PYTHON, "-c", ORCA_LAUNCHER, orca.path])
        if not check(orca.said("Screen reader on", 60), "Orca starts and speaks"):
            return

        def keys(*names):
            subprocess.run(["xdotool", "key", "--delay", "150", *names], env=env, check=False)

        def start_game():
            game = session.start(f"game-{len(games) + 1}", [program])
            games.append(game)
            return game

        def window(name, game):
            found = subprocess.run(["xdotool", "search", "--all", "--sync", "--onlyvisible", "--pid",
                                    str(game.pid), "--name", f"^{name}$"], env=env,
                                   capture_output=True, text=True, timeout=30).stdout.split()
            return found[0] if found else None

        # The window is announced as it gets the keyboard, every start.
        for run in range(1, 7):
            game = start_game()
            check(orca.said(f"{MAIN_NAME} frame", 30),
                  f"start {run}: the window is announced as it gets the keyboard")
            if run < 6:
                game.terminate()
                game.wait(30)

        # The keypad, from the keyboard: every button in reading order, the close button named.
        keypad = window("Mathwall2 keypad", game)
        main = window(MAIN_NAME, game)
        subprocess.run(["xdotool", "windowfocus", "--sync", keypad], env=env, check=False)
        first = orca.wait_for(lambda line: line.endswith("push button."), 10)
        buttons = [first]
        for _ in range(12):
            keys("Tab")
            buttons.append(orca.wait_for(lambda line: line.endswith("push button."), 5))
        names = [b[:-len(" push button.")] if b else None for b in buttons]
        check(names == ["とじる", "7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "BackSpace",
                        "とじる"], f"Tab reads the keypad's buttons in reading order: {names}")

        subprocess.run(["xdotool", "windowfocus", "--sync", main], env=env, check=False)
        check(orca.said(f"{MAIN_NAME} frame", 10), "back in the game's window")

        # The ball selects blocks: each question is spoken, and answered as the speech says.
        def next_question(seconds=30):
            return orca.wait_for(lambda line: QUESTION.match(line) is not None, seconds)

        question = next_question()
        check(question is not None, f"the question of the block the ball selects: {question}")
        if question is None:
            return
        wrong = wrong_answer_of(question)
        keys(*wrong)
        check(orca.said("ふせいかい", 5), f"a wrong answer to {question}: 'ふせいかい'")
        check([line for line in orca.passed if line in wrong] == list(wrong),
              f"Orca echoed each digit typed, {wrong}: {orca.passed}")
        keys("F2")
        counters = orca.wait_for(lambda line: line.startswith("ステージ"), 5)
        check(counters is not None and re.match(
            r"^ステージ 1, レベル 1, せいかい \d+, ふせいかい [1-9]\d*(, \d+ [+−×÷] \d+ =)?$",
            counters),
            f"F2 reads the counters and the question line: {counters}")

        # Stage 1 has ten blocks; answering each as it is selected clears it. The ball may
        # select another block before the digits are in: that question is answered next.
        right = 0
        question = next_question()
        while question is not None and right < 10:
            keys(*answer_of(question))
            heard = orca.wait_for(lambda line: line.rstrip(".") in ("せいかい", "ふせいかい")
                                  or QUESTION.match(line), 5)
            if heard is not None and QUESTION.match(heard):
                question = heard
                continue
            right += heard is not None and heard.rstrip(".") == "せいかい"
            question = next_question() if right < 10 else None
        check(right == 10, f"every right answer is spoken 'せいかい': {right} of 10")
        check(orca.said("ステージ 2", 15), "the next stage is spoken: 'ステージ 2'")

        # The quit question and its buttons; Escape is its No.
        keys("Escape")
        check(orca.said("終了しますか？", 10), "Escape: the quit question is spoken")
        check(orca.said("Yes push button", 5), "its default button, Yes")
        keys("Tab")
        check(orca.said("No push button", 5), "Tab: its other button, No")
        keys("Escape")
        check(orca.said(f"{MAIN_NAME} frame", 10), "No: back in the game's window")
        keys("Escape")
        orca.said("Yes push button", 10)
        keys("Return")
        try:
            status = game.wait(30)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"Yes ends the game with status 0: {status}")

        # What the game gives Orca to speak is in words and signs that Debian's Japanese voice
        # reads; the quit question, in kanji, it does not: espeak-ng reads a kanji as the
        # English words "Chinese letter".
        def unread(text):
            return re.search(r"\(en\)tS'aIni:z", subprocess.run(
                ["espeak-ng", "-q", "-x", "-v", "ja", text], capture_output=True,
                text=True).stdout) is not None
        spoken = [line for line in orca.spoken() if line.startswith("ステージ")] + \
            ["せいかい", "ふせいかい", "とじる"]
        check(not [text for text in spoken if unread(text)],
              f"espeak-ng's Japanese voice reads every text the game speaks: {spoken}")
        check(unread("終了しますか？"), "and not the quit question, which is in kanji")
    finally:
        for game in games:
            if game.poll() is None:
                game.kill()
                game.wait()
        session.end()
        if failures:
            print(f"Orca's debug output and the services' logs are kept in {workdir}")
            print("what Orca spoke, last lines:", *orca.spoken()[-40:], sep="\n  ")
        else:
            shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main_of_session_script(inside, outer))
