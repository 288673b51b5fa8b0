"""The checks of an end-to-end run: each printed as it is made, the failed ones kept for the
run's verdict."""
import os
import signal
import sys

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def verdict():
    """Prints how the run went and returns its exit status: 1 if any check failed, else 0."""
    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0


def main_of_session_script(inside, outer):
    """The main of a test that runs itself again inside a private session. Given --inside and the
    program, it runs inside(program) there and returns the verdict, and a stop from outside (a
    timeout's SIGTERM) still ends the session's services; given the program alone, it returns
    outer(program)'s status."""
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended from outside"))
        try:
            inside(os.path.abspath(sys.argv[2]))
        except Exception:
            failures.append("the driver stopped")
            raise
        return verdict()
    return outer(os.path.abspath(sys.argv[1]))
