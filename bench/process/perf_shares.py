#!/usr/bin/env python3
"""Where a short program's time goes, in shares: reads `perf script` output of a profile taken with
call graphs (perf record -g -e cpu-clock ...) and sorts each sample of one command into what it was
doing: page faults, starting (exec), each kind of system call, leaving (exit), or user code by the
object it ran in (the program, the dynamic loader, the C library, any other library).

Usage: perf script -i perf.data | bench/process/perf_shares.py COMMAND
(COMMAND as perf names it: the first 15 characters of the program's file name)."""

import collections
import re
import sys

SYSCALL_GROUPS = {
    "files read": {"openat", "open", "read", "pread64", "close", "newfstatat", "fstat", "statx", "getdents64",
                   "readlink", "access", "lseek", "fcntl", "flock", "fstatat"},
    "files written": {"write", "pwrite64", "ftruncate"},
    "flushes": {"fsync", "fdatasync", "syncfs", "sync_file_range"},
    "names (mkdir, rename, unlink, rmdir)": {"mkdir", "mkdirat", "rename", "renameat", "renameat2", "unlink",
                                              "unlinkat", "rmdir"},
    "memory maps": {"mmap", "munmap", "mprotect", "brk", "madvise", "mremap"},
    "exit": {"exit_group", "exit"},
    "exec": {"execve"},
}


def kind_of_syscall(name):
    for group, names in SYSCALL_GROUPS.items():
        if name in names:
            return group
    return "other system calls"


def classify(frames):
    """frames: the call chain, innermost first, as (symbol, object) pairs."""
    symbols = [s for s, _ in frames]
    if any(s.startswith(("asm_exc_page_fault", "exc_page_fault", "handle_mm_fault")) for s in symbols):
        return "kernel: page faults"
    for s in symbols:
        m = re.match(r"(?:__(?:x64|ia32)_sys_|ksys_)(\w+?)(?:_pgoff)?\+", s)
        if m:
            return "kernel: " + kind_of_syscall(m.group(1))
        if s.startswith(("do_exit", "do_group_exit", "exit_mmap")):
            return "kernel: exit"
    if frames and frames[0][1] == "[kernel.kallsyms]":
        # A system call whose kernel frames name no entry point: the C library's wrapper does.
        for s, obj in frames:
            if obj != "[kernel.kallsyms]":
                name = re.sub(r"\+0x[0-9a-f]+$", "", s)
                name = re.sub(r"^(__GI_)?(__libc_|__)?", "", name)
                name = re.sub(r"(64)?(_nocancel)?(_adjusted)?$", "", name)
                name = {"fstatat": "newfstatat", "open": "openat"}.get(name, name)
                return "kernel: " + kind_of_syscall({"pread": "pread64", "getdents": "getdents64"}.get(name, name))
        if any(s.startswith(("ret_from_fork", "schedule_tail")) for s in symbols):
            return "kernel: process start"
        return "kernel: other"
    obj = frames[0][1] if frames else "?"
    name = obj.rsplit("/", 1)[-1]
    if name.startswith("ld-linux"):
        return "user: dynamic loader"
    if name.startswith("libc.so") or name.startswith("libm.so"):
        return "user: C library"
    if name.startswith("[vdso]"):
        return "user: C library"
    return "user: " + ("program" if name not in ("?", "[unknown]") and ".so" not in name else name)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    command = sys.argv[1]
    counts = collections.Counter()
    total = 0
    for block in sys.stdin.read().split("\n\n"):
        lines = [l for l in block.split("\n") if l.strip()]
        if not lines or not lines[0].startswith(command):
            continue
        frames = []
        for line in lines[1:]:
            m = re.match(r"\s*[0-9a-f]+\s+(.*?)\s+\((.*)\)\s*$", line)
            if m:
                frames.append((m.group(1), m.group(2)))
        counts[classify(frames)] += 1
        total += 1
    if total == 0:
        print(f"no samples of {command}", file=sys.stderr)
        return 1
    print(f"{total} samples of {command}")
    for kind, n in counts.most_common():
        print(f"  {100.0 * n / total:5.1f}%  {kind}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
