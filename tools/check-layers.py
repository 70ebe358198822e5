#!/usr/bin/env python3
"""Fails when a module of src/ includes or links a module above it.

The layers, lowest first: platform <- catalogue <- patch, gamedata, loader <- app <- ui. A module
may use the layers below it; gamedata checks the tables the patch layer describes, and loader looks
for the same eight tables in other mods, so both may use patch as well. src/app/main.cpp wires app and ui together and is the one file that includes a
higher layer. Checks every #include of src/ and the DEPS of each vantrell_module() in
src/CMakeLists.txt.

Usage: tools/check-layers.py [source root, default: the repository's src/]
"""

import pathlib
import re
import sys

# What each module may include or link: written down here and nowhere else.
ALLOWED = {
    "platform": set(),
    "catalogue": {"platform"},
    "patch": {"catalogue", "platform"},
    "gamedata": {"patch", "catalogue", "platform"},
    "loader": {"patch", "catalogue", "platform"},
    "app": {"gamedata", "patch", "loader", "catalogue", "platform"},
    "ui": {"app", "gamedata", "patch", "loader", "catalogue", "platform"},
}

# The program's entry point sits on top of both app and ui.
EXCEPTIONS = {"app/main.cpp": {"ui"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([A-Za-z0-9_]+)/')
MODULE_CALL = re.compile(r"vantrell_module\(\s*(\w+)([^)]*)\)")


def check_includes(src):
    problems = []
    checked = 0
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src)
        if len(relative.parts) < 2:
            continue  # files beside the modules belong to none of them
        module = relative.parts[0]
        if module not in ALLOWED:
            problems.append(f"src/{relative}: the module '{module}' has no place in the layers")
            continue
        allowed = ALLOWED[module] | EXCEPTIONS.get(relative.as_posix(), set())
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in ALLOWED:
                continue
            checked += 1
            target = match.group(1)
            if target != module and target not in allowed:
                problems.append(f"src/{relative}:{number}: {module} must not include {target} ({line.strip()})")
    return problems, checked


def check_links(src):
    problems = []
    cmake = src / "CMakeLists.txt"
    text = re.sub(r"#.*", "", cmake.read_text(encoding="utf-8"))
    for match in MODULE_CALL.finditer(text):
        module, rest = match.group(1), match.group(2).split()
        if module not in ALLOWED:
            problems.append(f"src/CMakeLists.txt: the module '{module}' has no place in the layers")
            continue
        deps = rest[rest.index("DEPS") + 1 :] if "DEPS" in rest else []
        for dep in deps:
            target = dep[len("vt_") :] if dep.startswith("vt_") else None
            if target in ALLOWED and target not in ALLOWED[module]:
                problems.append(f"src/CMakeLists.txt: {module} must not link {dep}")
    return problems


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "src"
    include_problems, checked = check_includes(src)
    problems = include_problems + check_links(src)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"layers: {len(problems)} upward dependencies", file=sys.stderr)
        return 1
    print(f"layers: {checked} includes between modules, none upward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
