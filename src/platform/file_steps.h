#pragma once
// Internal to the platform layer: the per-system file steps that the shared code in platform.cpp
// and folder_swap.cpp builds staged writes, folder swaps, the clean-up of leftovers and the lock
// file from.

#include "platform/platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

namespace vantrell::platform::detail {

// The error of the system call that failed last on this thread (errno, or GetLastError on Windows).
std::error_code last_error();

std::uint64_t current_process_id();
// True while a process of that id exists (also one we may not signal or open).
bool process_running(std::uint64_t id);

enum class CreateResult : std::uint8_t { Written, NameTaken, Failed };
// Creates a new file (never an existing one), writes the bytes, flushes them to disk and closes
// it. On Failed the file may exist; the caller removes it.
CreateResult create_flushed_file(const std::filesystem::path& path, const std::filesystem::path& target,
                                 std::span<const std::uint8_t> bytes, std::error_code& error);

#if !defined(_WIN32)
// Writes all the bytes, again after an interrupted write.
std::error_code write_all(int fd, std::span<const std::uint8_t> bytes);
#endif

std::error_code rename_over(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates a new file in a staged set and writes the bytes. Windows flushes it here (each file of a
// set is flushed on its own there); Linux leaves it to flush_file_system, once for the whole set.
// On an error the file may exist; the caller removes it.
// `step` and `target` are what the test seam is asked about.
std::error_code write_set_file(const std::filesystem::path& path, FileStep step, const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes);

// Makes everything written and renamed on the folder's file system so far durable: syncfs on
// Linux (one call for all of it, whichever folders it touched); nothing on Windows, where each
// file was flushed as it was written and each rename written through.
std::error_code flush_file_system(const std::filesystem::path& folder);

// Makes the names changed in these folders durable, when only names changed since the last
// flush_file_system: fsync of each folder on Linux, which waits for nothing else the file system
// holds unwritten; nothing on Windows, where each rename was written through. One step of the
// test seam, asked about `target`.
std::error_code flush_names(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& target);

// Makes a new folder; an existing one is an error.
std::error_code make_folder(const std::filesystem::path& path);

// Removes an empty folder.
std::error_code remove_empty_folder(const std::filesystem::path& path);

enum class ExchangeResult : std::uint8_t { Exchanged, Unsupported, Failed };
// Two folders trade names in one step that cannot be seen half done (Linux renameat2 with
// RENAME_EXCHANGE). Unsupported where the system or the file system has no such step, and on
// Linux while SWAP_WITHOUT_EXCHANGE_VARIABLE (folder_swap.h) is "1".
ExchangeResult exchange_folders(const std::filesystem::path& a, const std::filesystem::path& b, std::error_code& error);

// Renames a folder to a name that does not exist. A folder briefly held by a scanner is waited
// for a moment on Windows.
std::error_code rename_folder(const std::filesystem::path& from, const std::filesystem::path& to);

// True when another program has the file open in a way that stops it from being moved or
// replaced (Windows: opened without sharing delete access, as the running game opens its files).
// Always false on Linux, where an open file never stops a rename.
bool held_open_by_another_program(const std::filesystem::path& file);

// What an error of a folder rename says about the file system.
enum class RenameFailure : std::uint8_t {
    Other,
    OtherDrive,   // the two names are on different file systems (a link or a mount in between)
    Unsupported,  // the file system cannot rename folders
    InUse,        // something in the folder is open (Windows)
};
RenameFailure rename_failure(const std::error_code& error);

// Removes a file; never a folder.
std::error_code remove_file(const std::filesystem::path& path);

// Makes renames inside the folder durable where the system needs a separate step for it (Linux:
// fsync of the folder; nothing on Windows).
std::error_code flush_folder(const std::filesystem::path& folder);

// The lock file of FileLock, opened (created when missing); -1 and the error when it cannot be.
std::intptr_t open_lock_file(const std::filesystem::path& lock_file, std::error_code& error);
enum class LockTry : std::uint8_t { Locked, Held, Failed };
// One attempt at the exclusive lock, without waiting.
LockTry try_lock(std::intptr_t handle, std::error_code& error);

// The program at this path when it is one that may be run (on Windows also with ".exe" added);
// none otherwise.
std::optional<std::filesystem::path> runnable_program(const std::filesystem::path& path);

// The error the test seam gives for this step, or none.
std::error_code injected_fault(FileStep step, const std::filesystem::path& target);

}  // namespace vantrell::platform::detail
