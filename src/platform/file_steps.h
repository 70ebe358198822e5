#pragma once
// Internal to the platform layer: the per-system file steps that the shared code in platform.cpp
// builds staged writes, set commits, the clean-up of leftovers and the lock file from.

#include "platform/platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

namespace vantrell::platform::detail {

std::uint64_t current_process_id();
// True while a process of that id exists (also one we may not signal or open).
bool process_running(std::uint64_t id);

enum class CreateResult : std::uint8_t { Written, NameTaken, Failed };
// Creates a new file (never an existing one), writes the bytes, flushes them to disk and closes
// it. On Failed the file may exist; the caller removes it.
CreateResult create_flushed_file(const std::filesystem::path& path, const std::filesystem::path& target,
                                 std::span<const std::uint8_t> bytes, std::error_code& error);

std::error_code rename_over(const std::filesystem::path& from, const std::filesystem::path& to);

enum class LinkResult : std::uint8_t { Linked, NameTaken, NoSource, Failed };
LinkResult make_hard_link(const std::filesystem::path& existing, const std::filesystem::path& link);

// Removes a file or a link; never a folder.
bool remove_file(const std::filesystem::path& path);

// Makes renames inside the folder durable where the system needs a separate step for it.
void flush_folder(const std::filesystem::path& folder);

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
