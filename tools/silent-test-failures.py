#!/usr/bin/env python3
"""Reads the JUnit file of a ctest run and tells its failed tests apart: those that printed no test
output at all (the test program never reached its own main, as when Wine fails to start it) and
those that ran and failed.

Usage: tools/silent-test-failures.py names|regex|ran <junit file>
  names  the silent failures, one per line
  regex  a ctest -R expression matching exactly the silent failures (empty when there are none)
  ran    the number of failures that printed test output
"""

import sys
import xml.etree.ElementTree as ElementTree

# The first line GoogleTest's main prints, and the markers of its progress: a program that printed
# none of them never ran a test.
TEST_OUTPUT = ("Running main() from", "[==========]", "[ RUN      ]")


def failures(junit):
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        if case.get("status") != "fail" and case.find("failure") is None:
            continue
        output = "".join(part.text or "" for part in case.iter("system-out"))
        yield case.get("name"), any(marker in output for marker in TEST_OUTPUT)


def cmake_regex_escape(text):
    return "".join("\\" + c if c in "^$.[]*+?()|\\" else c for c in text)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("names", "regex", "ran"):
        print(__doc__, file=sys.stderr)
        return 2
    found = list(failures(sys.argv[2]))
    silent = [name for name, printed in found if not printed]
    if sys.argv[1] == "names":
        for name in silent:
            print(name)
    elif sys.argv[1] == "regex":
        if silent:
            print("^(" + "|".join(cmake_regex_escape(name) for name in silent) + ")$")
    else:
        print(sum(1 for _, printed in found if printed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
