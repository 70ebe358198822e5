// POSIX side of the platform layer (Linux builds: development and tests).
#ifndef _WIN32

#include "platform/file_steps.h"
#include "platform/folder_swap.h"
#include "platform/message_text.h"
#include "platform/platform.h"
#include "platform/unicode_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace vantrell::platform {

std::error_code detail::last_error() { return {errno, std::system_category()}; }

namespace {

using detail::last_error;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    // Closes now so a failing close (delayed write errors) can be reported.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::error_code write_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) return last_error();
    if (auto error = detail::write_all(fd.get(), bytes)) return error;
    if (fd.close() != 0) return last_error();
    return {};
}

bool is_missing(int error) { return error == ENOENT || error == ENOTDIR; }

// Opens for reading without waiting on a pipe's writer or a device, and keeps the descriptor only
// when it is a regular file; blocking reads are turned back on for it.
int open_regular_file(const std::filesystem::path& path, struct stat& info, ReadOutcome& failure,
                      std::error_code& error) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        failure = is_missing(errno) ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        if (failure == ReadOutcome::Unreadable) error = last_error();
        return -1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        failure = ReadOutcome::Unreadable;
        return -1;
    }
    return fd.release();
}

}  // namespace

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::string path_to_utf8(const std::filesystem::path& path) { return path.native(); }

std::optional<std::filesystem::path> executable_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path;
}

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || !is_valid_utf8(value)) return std::nullopt;
    return std::string(value);
}

bool set_environment_variable(const char* name, const std::optional<std::string>& value) {
    return (value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name)) == 0;
}

bool entry_exists(const std::filesystem::path& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool same_entry(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first;
    struct stat second;
    if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

FileBytes read_file(const std::filesystem::path& path, std::uint64_t max_size) {
    FileBytes result;
    struct stat info;
    Fd fd(open_regular_file(path, info, result.outcome, result.error));
    if (fd.get() < 0) return result;
    if (const std::error_code error = detail::injected_fault(FileStep::Read, path)) {
        result.outcome = ReadOutcome::Unreadable;
        result.error = error;
        return result;
    }
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > max_size) {
        result.outcome = ReadOutcome::TooLarge;
        return result;
    }
    // Read straight into the string, which the size (plus one byte, to meet the end) fits: no
    // buffer between them to touch. The size is only a hint (the file may grow while it is read);
    // the limit holds regardless.
    std::string content(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == content.size()) {
            content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(used * 2, max_size) + 1));
        }
        const ssize_t got = ::read(fd.get(), content.data() + used, content.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.outcome = ReadOutcome::Unreadable;
            result.error = last_error();
            return result;
        }
        if (got == 0) break;
        if (static_cast<std::uint64_t>(got) > max_size - used) {
            result.outcome = ReadOutcome::TooLarge;
            return result;
        }
        used += static_cast<std::size_t>(got);
    }
    content.resize(used);
    result.outcome = ReadOutcome::Read;
    result.bytes = std::move(content);
    return result;
}

std::error_code write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return write_new_file(path, bytes);
}

// ---------------------------------------------------------------------------------------------
// File steps of staged writes

namespace detail {

std::error_code write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

std::uint64_t current_process_id() { return static_cast<std::uint64_t>(::getpid()); }

bool process_running(std::uint64_t id) {
    // 0 and negative ids name process groups for kill(); never ask about those.
    if (id == 0 || id > static_cast<std::uint64_t>(INT_MAX)) return false;
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

CreateResult create_flushed_file(const std::filesystem::path& path, const std::filesystem::path& target,
                                 std::span<const std::uint8_t> bytes, std::error_code& error) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        if (errno == EEXIST) return CreateResult::NameTaken;
        error = last_error();
        return CreateResult::Failed;
    }
    error = injected_fault(FileStep::Write, target);
    if (!error) error = detail::write_all(fd.get(), bytes);
    if (!error) error = injected_fault(FileStep::Flush, target);
    if (!error && ::fsync(fd.get()) != 0) error = last_error();
    if (!error && fd.close() != 0) error = last_error();
    return error ? CreateResult::Failed : CreateResult::Written;
}

std::error_code rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
    return {};
}

std::error_code remove_file(const std::filesystem::path& path) {
    if (auto error = injected_fault(FileStep::Remove, path)) return error;
    if (::unlink(path.c_str()) != 0) return last_error();
    return {};
}

std::error_code flush_folder(const std::filesystem::path& folder) {
    if (auto error = injected_fault(FileStep::Flush, folder)) return error;
    Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) return last_error();
    return {};
}

std::error_code write_set_file(const std::filesystem::path& path, FileStep step, const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) return last_error();
    if (auto error = injected_fault(step, target)) return error;
    if (auto error = detail::write_all(fd.get(), bytes)) return error;
    if (fd.close() != 0) return last_error();
    return {};
}

std::error_code flush_file_system(const std::filesystem::path& folder) {
    if (auto error = injected_fault(FileStep::Flush, folder)) return error;
    // One call writes back every file written and every name changed on the file system, in
    // whichever folder. Since Linux 5.8 it also reports a write-back error of any of them.
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::syncfs(fd.get()) != 0) return last_error();
    return {};
}

std::error_code flush_names(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& target) {
    if (auto error = injected_fault(FileStep::Flush, target)) return error;
    for (const std::filesystem::path& folder : folders) {
        Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0 || ::fsync(fd.get()) != 0) return last_error();
    }
    return {};
}

std::error_code make_folder(const std::filesystem::path& path) {
    if (auto error = injected_fault(FileStep::MakeFolder, path)) return error;
    if (::mkdir(path.c_str(), 0777) != 0) return last_error();
    return {};
}

std::error_code remove_empty_folder(const std::filesystem::path& path) {
    if (auto error = injected_fault(FileStep::Remove, path)) return error;
    if (::rmdir(path.c_str()) != 0) return last_error();
    return {};
}

ExchangeResult exchange_folders(const std::filesystem::path& a, const std::filesystem::path& b,
                                std::error_code& error) {
    error = injected_fault(FileStep::Exchange, b);
    if (error == std::errc::function_not_supported) return ExchangeResult::Unsupported;
    if (error) return ExchangeResult::Failed;
    // Tests take the two renames of the systems without an exchange this way.
    if (environment_variable(SWAP_WITHOUT_EXCHANGE_VARIABLE) == "1") return ExchangeResult::Unsupported;
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return ExchangeResult::Exchanged;
    // ENOSYS: a kernel before 3.15; EINVAL: a file system without the flag (FAT, some FUSE ones).
    if (errno == ENOSYS || errno == EINVAL || errno == ENOTSUP) return ExchangeResult::Unsupported;
    error = last_error();
    return ExchangeResult::Failed;
}

std::error_code rename_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (auto error = injected_fault(FileStep::Rename, to)) return error;
    // RENAME_NOREPLACE would be exact, but not every file system has it; the callers only rename
    // to names they have just seen free, under the folder's lock.
    if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
    return {};
}

bool held_open_by_another_program(const std::filesystem::path&) { return false; }

RenameFailure rename_failure(const std::error_code& error) {
    if (error.category() != std::system_category() && error.category() != std::generic_category()) {
        return RenameFailure::Other;
    }
    switch (error.value()) {
    case EXDEV: return RenameFailure::OtherDrive;
    case ENOSYS:
    case ENOTSUP: return RenameFailure::Unsupported;
    default: return RenameFailure::Other;
    }
}

std::optional<std::filesystem::path> runnable_program(const std::filesystem::path& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return path;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Lock files

namespace detail {

std::intptr_t open_lock_file(const std::filesystem::path& lock_file, std::error_code& error) {
    // Read access is enough to lock, so an existing lock file in a folder we may not write works.
    int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) fd = ::open(lock_file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) error = last_error();
    return fd;
}

LockTry try_lock(std::intptr_t handle, std::error_code& error) {
    // A record lock over the whole file, owned by this open of it (not by the process, so it
    // excludes other threads of ours as well). It conflicts with the POSIX record locks that Wine
    // takes for LockFileEx, so the Windows program run under Wine or Proton in the same folder
    // and this one exclude each other; flock would not. A lock file we may only read can carry
    // only a read lock, which still excludes every run that can write it.
    const int fd = static_cast<int>(handle);
    const int access = ::fcntl(fd, F_GETFL);
    struct flock whole {};
    whole.l_type = access >= 0 && (access & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;  // to the end, however long the file grows
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return LockTry::Locked;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return LockTry::Held;
        error = last_error();
        return LockTry::Failed;
    }
}

}  // namespace detail

void FileLock::release() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing drops the lock
    handle_ = -1;
}

namespace {

// Children we started and have not yet collected. The program never waits for a child; it
// collects the ones that have already ended at the next start, so a long session that starts
// the loader many times leaves at most one zombie per running or just-ended child. Used by one
// apply at a time: the window's applies run one after another, each worker ended before the next.
std::vector<pid_t>& started_children() {
    static std::vector<pid_t> children;
    return children;
}

void collect_ended_children() {
    auto& children = started_children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;  // ended (pid) or no longer ours (-1)
    });
}

}  // namespace

std::error_code start_process(const std::filesystem::path& executable, const std::vector<std::string>& arguments) {
    collect_ended_children();
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(executable.native());
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // glibc's posix_spawn reports a failed exec (missing file, not a program) as its result.
    const int result = ::posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0) return {result, std::system_category()};
    started_children().push_back(pid);
    return {};
}

void write_error_line(std::string_view text) {
    const std::string line = std::string(text) + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

void report_fatal_error(std::string_view text, bool) { write_error_line(text); }

std::string error_text(const std::error_code& error) { return one_line_message(error.message(), error.value()); }

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace vantrell::platform

#endif
