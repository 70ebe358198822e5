#include "traced_run.h"

#if defined(__linux__)

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrell::test {

namespace {

// True for a call that writes, creates, renames, links, removes or flushes something. Opening
// without creating or truncating changes nothing and is left out; writes to a terminal or a pipe
// count too, as no descriptor is looked at.
bool changes_files(const __ptrace_syscall_info& info) {
    const auto nr = static_cast<long>(info.entry.nr);
    const auto changing_open = [](std::uint64_t flags) { return (flags & (O_CREAT | O_TRUNC)) != 0; };
    switch (nr) {
#ifdef SYS_open
    case SYS_open: return changing_open(info.entry.args[1]);
#endif
    case SYS_openat: return changing_open(info.entry.args[2]);
#ifdef SYS_openat2
    case SYS_openat2: return true;  // its flags are behind a pointer: counted either way
#endif
#ifdef SYS_creat
    case SYS_creat:
#endif
#ifdef SYS_rename
    case SYS_rename:
#endif
#ifdef SYS_link
    case SYS_link:
#endif
#ifdef SYS_symlink
    case SYS_symlink:
#endif
#ifdef SYS_unlink
    case SYS_unlink:
#endif
#ifdef SYS_mkdir
    case SYS_mkdir:
#endif
#ifdef SYS_rmdir
    case SYS_rmdir:
#endif
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_linkat:
    case SYS_symlinkat:
    case SYS_unlinkat:
    case SYS_mkdirat:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_syncfs:
    case SYS_sync:
    case SYS_sync_file_range:
    case SYS_truncate:
    case SYS_ftruncate:
    case SYS_fallocate:
    case SYS_copy_file_range: return true;
    default: return false;
    }
}

}  // namespace

TracedRun run_traced(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                     const Environment& environment, std::optional<int> kill_at) {
    TracedRun run;
    // Everything the child needs is made before the fork: after it, only calls that are safe in a
    // copy of a threaded process.
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    for (const auto& [name, value] : environment) {
        std::erase_if(entries, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        entries.push_back(name + "=" + value);
    }
    // LeakSanitizer cannot run in a traced process: at exit it fails the run (status 1) instead of
    // checking. A sanitizer build of the program is traced without it.
    const auto asan = std::find_if(entries.begin(), entries.end(),
                                   [](const std::string& e) { return e.rfind("ASAN_OPTIONS=", 0) == 0; });
    if (asan == entries.end()) {
        entries.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    } else {
        *asan += ":detect_leaks=0";
    }
    std::vector<char*> envp;
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> texts{executable.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);  // the tracer sets its options before anything runs
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return run;
    run.started = true;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK |
                 PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC);
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);

    for (;;) {
        const pid_t tid = ::waitpid(-1, &status, __WALL);
        if (tid < 0) {
            if (errno == EINTR) continue;
            break;  // every traced thread and child has ended
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == pid && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
            continue;
        }
        if (!WIFSTOPPED(status)) continue;
        const int signal = WSTOPSIG(status);
        int deliver = 0;
        if (signal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY && changes_files(info) && !run.killed) {
                ++run.file_changes;
                if (kill_at && run.file_changes == *kill_at) {
                    // Stopped at the entry: the call never runs.
                    ::kill(pid, SIGKILL);
                    run.killed = true;
                }
            }
        } else if ((status >> 16) == 0 && signal != SIGSTOP) {
            deliver = signal;  // a signal of its own, passed on; event stops and new threads' stops are not
        }
        ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
    return run;
}

}  // namespace vantrell::test

#endif
