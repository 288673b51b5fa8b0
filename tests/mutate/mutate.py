#!/usr/bin/env python3
"""Mutation run: puts small faults into the game and drawing code, one at a time, and checks
that the test suites notice each of them.

How to run (from anywhere; it takes a quarter of an hour or more):

    tests/mutate/mutate.py                    # every mutation, on the committed tree (HEAD)
    tests/mutate/mutate.py --tree             # on the working tree, uncommitted edits included
    tests/mutate/mutate.py --only step-       # the mutations whose id starts with step-
    tests/mutate/mutate.py --only game/ --only render/   # those of the game and drawing code
    tests/mutate/mutate.py --list             # the table, nothing built
    tests/mutate/mutate.py --check            # fails naming the entries gone stale, nothing built

Each mutation of tests/mutate/mutations.toml names a file, a text that must occur in it exactly
once, the text that replaces it, and the test programs that ought to notice. The tree is copied
into a folder of the run's own (--work, by default ${TMPDIR:-/tmp}/mw-mutate-$USER-<the
checkout's folder name>, so that runs from two checkouts at once keep apart), never
touching the real sources, and built there once; each mutation is then applied to the copy,
the named test programs are rebuilt incrementally and their tests run through ctest with a
timeout per test, and the copy is put back. A mutation is killed when a test fails or times
out, survives when all pass, and did not build when the compiler refused it. A mutation the
table marks equivalent, as no test could tell it from the program, is reported apart with its
reason. The report gives each outcome and the figure killed / built; it is also written to
report.txt in the work folder. The run is not part of ctest: it is a tool to run by hand. Its
--check is: ctest runs it, failing when an entry's text no longer occurs exactly once, as such an
entry would not be applied; a change to the code an entry names fails until the entry follows.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import tomllib
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent


@dataclass
class Mutation:
    id: str
    file: str
    original: str
    replacement: str
    tests: list
    why: str
    equivalent: str


def load_table(path):
    with open(path, "rb") as f:
        table = tomllib.load(f)
    default_tests = table.get("default_tests", {})
    mutations = []
    seen = set()
    for entry in table["mutation"]:
        if entry["id"] in seen:
            sys.exit(f"mutation id {entry['id']} appears twice")
        seen.add(entry["id"])
        top = entry["file"].split("/")[0]
        tests = entry.get("tests", default_tests.get(top))
        if not tests:
            sys.exit(f"mutation {entry['id']}: no tests named and no default for {top}/")
        mutations.append(Mutation(entry["id"], entry["file"], entry["from"], entry["to"], tests,
                                  entry.get("why", ""), entry.get("equivalent", "")))
    return mutations


def occurrences(mutation):
    """How often the mutation's text occurs in the working tree's file."""
    path = REPO / mutation.file
    return path.read_text().count(mutation.original) if path.exists() else 0


def run(cmd, timeout=None, **kwargs):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=timeout, **kwargs)


def write_source(path, data):
    # Newer than anything built from the file before, even on a coarse clock, so that ninja
    # rebuilds from it.
    before = path.stat().st_mtime_ns
    if isinstance(data, str):
        path.write_text(data)
    else:
        path.write_bytes(data)
    if path.stat().st_mtime_ns <= before:
        os.utime(path, ns=(before + 1_000_000, before + 1_000_000))


def source_files(root):
    """The tree's files, relative to it, without builds, Git's own data and caches."""
    files = set()
    for folder, dirs, names in os.walk(root):
        here = Path(folder).relative_to(root)
        dirs[:] = [d for d in dirs if d not in (".git", "__pycache__") and
                   not (here == Path(".") and d == "build")]
        files.update(here / name for name in names)
    return files


def sync_sources(source, src):
    """Brings the copy up to date, rewriting only the files whose contents changed, so that the
    copy's build stays incremental from one run to the next."""
    src.mkdir(parents=True, exist_ok=True)
    wanted = source_files(source)
    for stale in source_files(src) - wanted:
        (src / stale).unlink()
    for name in wanted:
        origin = source / name
        if origin.is_symlink() or not origin.is_file():
            continue
        data = origin.read_bytes()
        target = src / name
        if target.is_file() and target.read_bytes() == data:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if target.exists():
            write_source(target, data)
        else:
            target.write_bytes(data)
        shutil.copymode(origin, target)


def export_revision(rev, into):
    into.mkdir(parents=True)
    archive = subprocess.run(["git", "-C", str(REPO), "archive", "--format=tar", rev],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if archive.returncode != 0:
        sys.exit(f"git archive {rev} failed:\n{archive.stderr.decode()}")
    subprocess.run(["tar", "-x", "-C", str(into)], input=archive.stdout, check=True)


def configure(src, build):
    if (build / "build.ninja").exists():
        return
    # Warnings are not errors here: a mutation is about behaviour, and a fault that leaves a
    # variable unused must still build.
    result = run(["cmake", "-S", str(src), "-B", str(build), "-G", "Ninja",
                  "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DMW_BUILD_TESTS=ON",
                  "-DMW_BUILD_BENCH=OFF", "-DMW_WERROR=OFF"])
    if result.returncode != 0:
        sys.exit("configuring the copy failed:\n" + result.stdout)


def build_targets(build, targets, jobs, timeout):
    try:
        result = run(["ninja", "-C", str(build), "-j", str(jobs)] + list(targets),
                     timeout=timeout)
    except subprocess.TimeoutExpired:
        return False, "build timed out"
    return result.returncode == 0, result.stdout


def tests_by_program(build):
    """ctest's numbers of the tests, by the name of the program that runs them."""
    result = run(["ctest", "--test-dir", str(build), "--show-only=json-v1"])
    if result.returncode != 0:
        sys.exit("ctest could not list the tests:\n" + result.stdout)
    programs = {}
    for number, test in enumerate(json.loads(result.stdout)["tests"], start=1):
        command = test.get("command") or []
        if command:
            programs.setdefault(Path(command[0]).name, []).append((number, test["name"]))
    return programs


def run_tests(build, numbers, jobs, timeout):
    """Runs the tests of the given ctest numbers; returns whether all passed, and the names of
    those that failed."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    selection = "0,0,0," + ",".join(str(n) for n in numbers)
    # All of them, so that the report names the tests that noticed; a hanging one costs its
    # timeout either way.
    cmd = ["ctest", "--test-dir", str(build), "-I", selection, "-j", str(jobs), "--timeout",
           str(timeout)]
    # ctest stops each test at its timeout; this bound is only for ctest itself.
    overall = max(timeout, 300) * max(1, len(numbers)) + 60
    try:
        result = run(cmd, timeout=overall, env=env)
    except subprocess.TimeoutExpired:
        return False, ["(ctest itself timed out)"]
    failed = [line.split(" - ", 1)[1].split(" (")[0].split("  #")[0].strip()
              for line in result.stdout.splitlines()
              if " - " in line and ("(Failed)" in line or "(Timeout)" in line or
                                    "(SEGFAULT)" in line or "(Subprocess aborted)" in line or
                                    "Exception" in line)]
    return result.returncode == 0, failed or ([] if result.returncode == 0 else ["(see ctest)"])


def apply(src, mutation):
    path = src / mutation.file
    if not path.exists():
        return None, "no such file"
    text = path.read_text()
    count = text.count(mutation.original)
    if count != 1:
        return None, f"the text to replace occurs {count} times"
    write_source(path, text.replace(mutation.original, mutation.replacement))
    return text, None


def restore(src, mutation, text):
    write_source(src / mutation.file, text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--table", type=Path, default=HERE / "mutations.toml")
    parser.add_argument("--work", type=Path,
                        default=Path(tempfile.gettempdir()) /
                        f"mw-mutate-{os.environ.get('USER', 'user')}-{REPO.name}")
    source = parser.add_mutually_exclusive_group()
    source.add_argument("--rev", default="HEAD", help="commit to copy (default HEAD)")
    source.add_argument("--tree", action="store_true", help="copy the working tree instead")
    parser.add_argument("--only", action="append", default=[],
                        help="run the mutations whose id or file starts with this (may repeat)")
    parser.add_argument("--list", action="store_true", help="print the table and stop")
    parser.add_argument("--check", action="store_true",
                        help="fail, naming them, if any entry's text does not occur exactly once "
                             "in the working tree")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--timeout", type=int, default=60,
                        help="seconds per test, for the tests without a timeout of their own "
                             "(the discovered ones have theirs, from tests/CMakeLists.txt)")
    parser.add_argument("--build-timeout", type=int, default=900)
    args = parser.parse_args()

    mutations = load_table(args.table)
    if args.only:
        mutations = [m for m in mutations
                     if any(m.id.startswith(p) or m.file.startswith(p) for p in args.only)]
    if args.check:
        stale = [(m, occurrences(m)) for m in mutations]
        stale = [(m, n) for m, n in stale if n != 1]
        for m, count in stale:
            print(f"{m.id}: its text occurs {count} times in {m.file}")
        print(f"{len(stale)} of {len(mutations)} mutations stale")
        return 1 if stale else 0
    if args.list:
        # Checked against the working tree, as a quick look for entries gone stale.
        for m in mutations:
            count = occurrences(m)
            state = "" if count == 1 else f"  (the text occurs {count} times here)"
            print(f"{m.id:40} {m.file:32} {' '.join(m.tests)}{state}")
        print(f"{len(mutations)} mutations")
        return 0

    work = args.work.resolve()
    src = work / "src"
    build = work / "build"
    if args.tree:
        sync_sources(REPO, src)
        origin = "the working tree"
    else:
        with tempfile.TemporaryDirectory(dir=work.parent if work.parent.exists() else None) as tmp:
            exported = Path(tmp) / "tree"
            export_revision(args.rev, exported)
            sync_sources(exported, src)
        commit = run(["git", "-C", str(REPO), "rev-parse", "--short", args.rev]).stdout.strip()
        origin = f"commit {commit}"
    configure(src, build)

    programs = sorted({t for m in mutations for t in m.tests})
    print(f"Building {', '.join(programs)} from {origin} in {build} ...", flush=True)
    ok, output = build_targets(build, programs, args.jobs, args.build_timeout)
    if not ok:
        sys.exit("the unmutated copy does not build:\n" + output)
    by_program = tests_by_program(build)
    missing = [p for p in programs if p not in by_program]
    if missing:
        sys.exit(f"no tests found for {', '.join(missing)}")

    # Tests that fail without any mutation would kill every mutant: they are left out.
    broken = set()
    for program in programs:
        numbers = [n for n, _ in by_program[program]]
        passed, failed = run_tests(build, numbers, args.jobs, args.timeout)
        if not passed:
            broken.update(failed)
    if broken:
        print("Left out, as they fail without a mutation: " + ", ".join(sorted(broken)))

    results = []
    for index, m in enumerate(mutations, start=1):
        started = time.monotonic()
        original, problem = apply(src, m)
        if problem:
            outcome, detail = "not applied", problem
        else:
            try:
                built, output = build_targets(build, m.tests, args.jobs, args.build_timeout)
                if not built:
                    outcome, detail = "did not build", ""
                else:
                    numbers = [n for p in m.tests for n, name in by_program[p]
                               if name not in broken]
                    passed, failed = run_tests(build, numbers, args.jobs, args.timeout)
                    outcome = "survived" if passed else "killed"
                    detail = "" if passed else ", ".join(failed[:3])
            finally:
                restore(src, m, original)
        seconds = time.monotonic() - started
        results.append((m, outcome, detail))
        print(f"[{index}/{len(mutations)}] {outcome:13} {m.id:40} {seconds:5.0f} s  {detail}",
              flush=True)
    # Leaves the copy's build matching its sources.
    build_targets(build, programs, args.jobs, args.build_timeout)

    lines = [f"Mutation run on {origin}, {time.strftime('%Y-%m-%d %H:%M')}", ""]
    equivalent = [m for m, o, _ in results if o == "survived" and m.equivalent]
    if equivalent:
        lines.append("survived, as no test can tell them from the program:")
        lines += [f"  {m.id:40} {m.equivalent}" for m in equivalent]
        lines.append("")
    for outcome in ("survived", "did not build", "not applied"):
        chosen = [(m, d) for m, o, d in results
                  if o == outcome and not (outcome == "survived" and m.equivalent)]
        if chosen:
            lines.append(f"{outcome}:")
            lines += [f"  {m.id:40} {m.file}: {m.why}" if m.why else f"  {m.id:40} {m.file}"
                      for m, _ in chosen]
            lines.append("")
    killed = sum(1 for _, o, _ in results if o == "killed")
    built = sum(1 for _, o, _ in results if o in ("killed", "survived"))
    lines.append(f"killed {killed} / {built} built ({len(results)} mutations, "
                 f"{len(results) - built} not built or not applied); "
                 f"killed {killed} / {built - len(equivalent)} without the "
                 f"{len(equivalent)} equivalent ones")
    report = "\n".join(lines) + "\n"
    print()
    print(report, end="")
    (work / "report.txt").write_text(report)
    return 0


if __name__ == "__main__":
    sys.exit(main())
