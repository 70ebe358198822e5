#include "traced_run.h"

#if defined(__linux__)

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrell::test {

namespace {

// The calls that write, create, rename, link, remove or flush something. Opening counts only when
// it creates or truncates (see changes_files); writes to a terminal or a pipe count too, as no
// descriptor is looked at.
constexpr long changing_calls[] = {
#ifdef SYS_open
    SYS_open,
#endif
#ifdef SYS_creat
    SYS_creat,
#endif
#ifdef SYS_rename
    SYS_rename,
#endif
#ifdef SYS_link
    SYS_link,
#endif
#ifdef SYS_symlink
    SYS_symlink,
#endif
#ifdef SYS_unlink
    SYS_unlink,
#endif
#ifdef SYS_mkdir
    SYS_mkdir,
#endif
#ifdef SYS_rmdir
    SYS_rmdir,
#endif
#ifdef SYS_openat2
    SYS_openat2,  // its flags are behind a pointer: counted either way
#endif
    SYS_openat,    SYS_write,  SYS_pwrite64,        SYS_writev,   SYS_pwritev,   SYS_pwritev2,  SYS_renameat,
    SYS_renameat2, SYS_linkat, SYS_symlinkat,       SYS_unlinkat, SYS_mkdirat,   SYS_fsync,     SYS_fdatasync,
    SYS_syncfs,    SYS_sync,   SYS_sync_file_range, SYS_truncate, SYS_ftruncate, SYS_fallocate, SYS_copy_file_range,
};

bool changes_files(long nr, const std::uint64_t (&args)[6]) {
    const auto changing_open = [](std::uint64_t flags) { return (flags & (O_CREAT | O_TRUNC)) != 0; };
#ifdef SYS_open
    if (nr == SYS_open) return changing_open(args[1]);
#endif
    if (nr == SYS_openat) return changing_open(args[2]);
    return std::find(std::begin(changing_calls), std::end(changing_calls), nr) != std::end(changing_calls);
}

// A filter that stops the traced program only at the calls above: stopping at every call, as
// PTRACE_SYSCALL does, made a sanitizer build's kill tests take minutes (its start-up alone makes
// thousands of calls).
std::vector<sock_filter> stop_filter() {
    std::vector<sock_filter> filter;
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    const auto count = std::size(changing_calls);
    for (std::size_t i = 0; i < count; ++i) {
        // Matched: jump over the remaining comparisons and the "allow" to the "trace".
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(changing_calls[i]),
                                  static_cast<std::uint8_t>(count - i), 0));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    return filter;
}

}  // namespace

TracedRun run_traced(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                     const Environment& environment, std::optional<int> kill_at) {
    TracedRun run;
    // Everything the child needs is made before the fork: after it, only calls that are safe in a
    // copy of a threaded process.
    std::vector<std::string> entries = environment_with(environment);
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
    std::vector<sock_filter> filter = stop_filter();
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};

    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);  // the tracer sets its options before anything runs
        // Kept across the exec; a filter needs this flag when the process is not privileged.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return run;
    run.started = true;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK |
                 PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC);
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);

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
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8))) {
            // Stopped by the filter at a call's entry.
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_SECCOMP &&
                changes_files(static_cast<long>(info.seccomp.nr), info.seccomp.args) && !run.killed) {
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
        ::ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
    return run;
}

}  // namespace vantrell::test

#endif
