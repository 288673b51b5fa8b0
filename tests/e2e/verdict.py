"""The checks of an end-to-end run: each printed as it is made, the failed ones kept for the
run's verdict."""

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
