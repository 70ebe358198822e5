#!/usr/bin/env python3
"""Runs every GoogleTest program of a build once, whole, instead of one process per test as ctest
does. Under Wine each process start costs a second or more, and a sanitizer build's a tenth of
one, so this is how the Windows build's and the sanitizer build's tests run: two programs at a
time, each in its own folder of the build as ctest would run it.

Once in a long while Wine fails to start a program at all: it ends at once, before the test's own
main, with no output. Such a program is run once more; a program that ran and failed fails the run.

Prints each failed test with the program's output, and a last line in ctest's words
("N% tests passed, M tests failed out of T") for tools/test.sh to count.

Usage: tools/run-test-programs.py <tests folder> [runner...]
  e.g. tools/run-test-programs.py build/windows/tests wine
       tools/run-test-programs.py build/asan/tests
"""

import concurrent.futures
import os
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# The first line GoogleTest's main prints: a program that printed it reached its own main.
STARTED = "Running main() from"
PARALLEL = 2


def run_program(program, runner, folder):
    """Runs one test program; returns (reached main, output, [(test, failed, message)])."""
    # The report goes in the program's own folder, named relative to it, so that the path means
    # the same to a Windows program under Wine.
    report = folder / f"{program.stem}-report.xml"
    report.unlink(missing_ok=True)
    try:
        done = subprocess.run(runner + [str(program), f"--gtest_output=xml:{report.name}"], cwd=folder,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = done.stdout.decode("utf-8", "replace")
        results = []
        if report.exists():
            for case in ElementTree.parse(report).getroot().iter("testcase"):
                if case.get("result", "completed") == "suppressed" or case.get("status") == "notrun":
                    continue
                failures = [f.get("message", "") for f in case.iter("failure")]
                results.append((f"{case.get('classname')}.{case.get('name')}", bool(failures), "\n".join(failures)))
        # A program that ended badly after its last test (a crash at exit, a leak report) fails too.
        if done.returncode != 0 and not any(failed for _, failed, _ in results):
            results.append((f"{program.name} (the program)", True, f"exited with status {done.returncode}"))
        return STARTED in output, output, results
    finally:
        report.unlink(missing_ok=True)


def run_with_retry(program, runner, folder):
    started, output, results = run_program(program, runner, folder)
    if not started:
        print(f"{program.name}: did not start (it printed nothing); run once more", flush=True)
        started, output, results = run_program(program, runner, folder)
    return output, results


def main():
    folder = pathlib.Path(sys.argv[1]).resolve()
    runner = sys.argv[2:]
    programs = sorted(p for p in folder.glob("test_*")
                      if p.suffix in ("", ".exe") and p.is_file() and os.access(p, os.X_OK))
    if not programs:
        print(f"no test programs in {folder}", file=sys.stderr)
        return 1
    total = bad = 0
    with concurrent.futures.ThreadPoolExecutor(PARALLEL) as pool:
        runs = {program: pool.submit(run_with_retry, program, runner, folder) for program in programs}
        for program, run in runs.items():
            output, results = run.result()
            failed = [name for name, failed, _ in results if failed]
            total += len(results)
            bad += len(failed)
            print(f"{program.name}: {len(results) - len(failed)} of {len(results)} passed", flush=True)
            if failed:
                print(output)
                for name in failed:
                    print(f"  FAILED {name}")
    passed_share = 100 * (total - bad) // total if total else 0
    print(f"{passed_share}% tests passed, {bad} tests failed out of {total}")
    return 1 if bad or not total else 0


if __name__ == "__main__":
    sys.exit(main())
