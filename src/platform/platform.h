#pragma once
// The program's only door to the operating system. Paths are UTF-8 text inside the program and
// are converted explicitly here; nothing else calls Windows or POSIX directly.
// Owns: files, locks, processes, the clock, per-system lookups. Must not: know about the game,
// Reloaded-II or Vantrell's own files, or make sentences for the player (it returns error codes).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace vantrell::platform {

std::filesystem::path path_from_utf8(std::string_view text);
std::string path_to_utf8(const std::filesystem::path& path);

// Full path of the running executable, if it can be had.
std::optional<std::filesystem::path> executable_path();

// An environment variable as UTF-8 text; none when unset or not valid Unicode.
std::optional<std::string> environment_variable(const char* name);

// True when the file system can give metadata for an entry of that name (file, folder, ...).
bool entry_exists(const std::filesystem::path& path);

// True when a folder of that name exists (a link to one counts).
bool folder_exists(const std::filesystem::path& path);

// True when both names lead to one existing file or folder as the file system sees it: other
// letter case where names ignore it, links, and any other spelling of the same entry.
bool same_entry(const std::filesystem::path& a, const std::filesystem::path& b);

// The entries of a folder (full paths) in the order the file system enumerates them; none when
// it cannot be listed. An entry that cannot be read ends the list there.
std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder);

// What a bounded whole-file read found.
enum class ReadOutcome : std::uint8_t {
    Read,        // `bytes` holds the whole file
    Missing,     // nothing of that name (or a folder on the way is missing)
    Unreadable,  // a folder, pipe or device rather than a file, no permission, or a read error
    TooLarge,    // a file longer than the caller's limit; none of it was kept
};

struct FileBytes {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;        // the content when read, empty otherwise
    std::error_code error{};  // Unreadable: the operating system's error, when it gave one

    bool ok() const { return outcome == ReadOutcome::Read; }
};

// Reads a whole regular file of at most `max_size` bytes. Only regular files are read, so a named
// pipe or a device never blocks the program or feeds it endlessly, and at most `max_size` bytes
// are ever held, whatever size the file claims or grows to while it is read.
FileBytes read_file(const std::filesystem::path& path, std::uint64_t max_size);

// Creates or replaces the file with exactly these bytes, in place: a crash or a full disk can
// leave it cut short. For test data and other files of no value; the program's own files go
// through replace_file or a staged set.
std::error_code write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::error_code write_file(const std::filesystem::path& path, std::string_view text);

// A file written whole under a temporary name beside its target and flushed to disk, waiting to
// be renamed over the target. Temporary names end in TEMPORARY_SUFFIX and carry the writing
// process's id, so leftovers of a killed run can be told from anything else.
struct StagedFile {
    std::filesystem::path temporary;
    std::filesystem::path target;
};

inline constexpr std::string_view TEMPORARY_SUFFIX = ".vantrell-tmp";

// Writes and flushes the temporary. On failure nothing is left behind and the error is the
// operating system's, unchanged.
std::error_code stage_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           StagedFile& staged);

// Renames the temporary over its target and flushes the folder. On failure the target is as it
// was, the temporary is removed, and the rename's error is returned unchanged. (A set of files
// that must change together is swapped as a folder instead: platform/folder_swap.h.)
std::error_code commit_staged_file(const StagedFile& file);

// Removes the temporaries of files that will not be committed.
void discard_staged_files(std::span<const StagedFile> files);

// Replaces one file whole: a reader, a crash or a full disk sees the old file or the new one,
// never a part.
std::error_code replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::error_code replace_file(const std::filesystem::path& path, std::string_view text);

// Renames a file over another one in the same folder (replacing it), flushed through on
// Windows; a file briefly held by a scanner is waited for a moment.
std::error_code move_file_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// True for a name that a temporary of ours has (TEMPORARY_SUFFIX and a process id).
bool is_temporary_name(std::string_view file_name);

// Removes, from one folder, the temporaries that processes no longer running left behind (a
// kill or a power cut between writing and renaming). Nothing else is touched: only regular files
// with our suffix and the id of a process that has ended.
void remove_dead_temporaries(const std::filesystem::path& folder);

// An exclusive lock on a lock file, held for as long as the object lives. Each lock opens the
// file anew, so it excludes other processes and other threads of this one alike, and it may be
// taken and released on any thread. The operating system drops it when the process dies.
class FileLock {
public:
    enum class Outcome : std::uint8_t {
        Locked,
        Busy,        // someone else held it for the whole wait
        NoLockFile,  // the lock file could not be created or opened (a read-only folder, ...)
        Failed,      // the lock file is there but the system refused the lock call: nothing is excluded
    };

    // Creates the lock file when missing and waits up to `wait` for the lock.
    static FileLock acquire(const std::filesystem::path& lock_file, std::chrono::milliseconds wait);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    Outcome outcome() const { return outcome_; }
    bool locked() const { return outcome_ == Outcome::Locked; }
    std::error_code error() const { return error_; }  // why NoLockFile or Failed

private:
    FileLock() = default;
    void release();
    std::intptr_t handle_ = -1;
    Outcome outcome_ = Outcome::NoLockFile;
    std::error_code error_;
};

// Test seam: when set, it is asked before each step that changes a file or a folder, and before
// each read of a whole file; an error it returns is taken as that step's error. Set it only while
// no file is being written.
enum class FileStep : std::uint8_t {
    Write,       // a staged file or a file of a staged set is written (target: where it is going)
    Journal,     // the journal of a folder swap is written (target: the journal)
    MakeFolder,  // a folder of a folder swap is made (target: that folder)
    Flush,       // written files or a folder are made durable (target: the file or folder)
    Rename,      // a file or folder is renamed (target: the new name)
    Exchange,    // two folders trade places in one step (target: the live folder); an error of
                 // std::errc::function_not_supported stands for a system without it
    Remove,      // a file or an empty folder is removed (target: it)
    Read,        // a whole file is read, once opened (target: the file)
    Lock,        // the lock call of a FileLock, its file open (target: the lock file)
};
using FileStepHook = std::error_code (*)(FileStep step, const std::filesystem::path& target);
void set_file_step_hook(FileStepHook hook);

// Starts a program with exactly these arguments (UTF-8) and does not wait for it. No shell is
// involved; the child inherits the working directory, environment and standard handles.
std::error_code start_process(const std::filesystem::path& executable, const std::vector<std::string>& arguments);

// Command line that makes a Windows child parse exactly `arguments` after the quoted executable.
std::wstring windows_command_line(const std::wstring& executable, const std::vector<std::wstring>& arguments);

// Sets (or with no value, removes) a variable of this process's environment, which started
// children inherit. Tests use it to point APPDATA at a prepared folder.
bool set_environment_variable(const char* name, const std::optional<std::string>& value);

// Says why the program stops before it could start properly: on standard error and, with
// `dialog` on Windows (where a windowed program has no console), in a message box.
void report_fatal_error(std::string_view text, bool dialog);

// Writes one line to standard error: what a headless run says while it works (it has no window).
void write_error_line(std::string_view text);

// Text of an error for the user: the operating system's own message, as one line without a
// closing full stop so it can sit inside a sentence.
std::string error_text(const std::error_code& error);

// The program's arguments as UTF-8 text, argv[0] included. On Windows they are taken from the
// wide command line, so non-ASCII arguments survive whatever the ANSI code page is.
std::vector<std::string> program_arguments(int argc, char** argv);

// A text value (REG_SZ or REG_EXPAND_SZ, unexpanded) under HKEY_CURRENT_USER, as UTF-8; none when
// the key or value is missing, is not text, or the system has no registry (everything but Windows).
std::optional<std::string> user_registry_text(std::string_view key, std::string_view value_name);

// The entry of a folder whose name equals `name` exactly or, when none does, apart from the case
// of its letters (the first such entry the folder lists); none when neither is there. For paths
// written by Windows programs, which do not care how a name is spelled.
std::optional<std::filesystem::path> find_entry_ignoring_case(const std::filesystem::path& folder,
                                                              std::string_view name);

// Where a symbolic link points, as stored in the link (possibly relative to its folder); none when
// the entry is not a link or cannot be read.
std::optional<std::filesystem::path> link_target(const std::filesystem::path& link);

// The path with every link and "." or ".." resolved, for telling whether two paths name the same
// entry; none when it does not exist.
std::optional<std::filesystem::path> resolved_path(const std::filesystem::path& path);

// The first folder of `search_path` (a PATH-style list: ':' separated, ';' on Windows) holding a
// program of this name that may be run; none when no folder does. Empty entries are passed over.
std::optional<std::filesystem::path> find_program(std::string_view name, std::string_view search_path);

// At most max_entries entries of a folder, as list_directory gives them, for folders that may be huge.
std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder,
                                                                 std::size_t max_entries);

}  // namespace vantrell::platform
