#pragma once
// The program's only door to the operating system. Paths are UTF-8 text inside the program and
// are converted explicitly here; nothing else calls Windows or POSIX directly.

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

// The entries of a folder (full paths) in the order the file system enumerates them; none when
// it cannot be listed. Entries that cannot be read are skipped.
std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder);

// Whole-file read; none on any failure.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Creates or replaces the file with exactly these bytes.
std::error_code write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::error_code write_file(const std::filesystem::path& path, std::string_view text);

// Writes a temporary file beside `path` and renames it over `path`, so a crash or a full disk
// never leaves a truncated file behind.
std::error_code replace_file_atomically(const std::filesystem::path& path, std::string_view text);

// Starts a program with exactly these arguments (UTF-8) and does not wait for it. No shell is
// involved; the child inherits the working directory, environment and standard handles.
std::error_code start_process(const std::filesystem::path& executable, const std::vector<std::string>& arguments);

// Command line that makes a Windows child parse exactly `arguments` after the quoted executable.
std::wstring windows_command_line(const std::wstring& executable, const std::vector<std::wstring>& arguments);

// Sets (or with no value, removes) a variable of this process's environment, which started
// children inherit. Tests use it to point APPDATA at a prepared folder.
bool set_environment_variable(const char* name, const std::optional<std::string>& value);

// Text of an error for the user: the operating system's own message, as one line without a
// closing full stop so it can sit inside a sentence.
std::string error_text(const std::error_code& error);

// The program's arguments as UTF-8 text, argv[0] included. On Windows they are taken from the
// wide command line, so non-ASCII arguments survive whatever the ANSI code page is.
std::vector<std::string> program_arguments(int argc, char** argv);

// A text value (REG_SZ or REG_EXPAND_SZ, unexpanded) under HKEY_CURRENT_USER, as UTF-8; none when
// the key or value is missing, is not text, or the system has no registry (everything but Windows).
std::optional<std::string> user_registry_text(std::string_view key, std::string_view value_name);

// At most max_entries entries of a folder, as list_directory gives them, for folders that may be huge.
std::optional<std::vector<std::filesystem::path>> list_directory(const std::filesystem::path& folder,
                                                                 std::size_t max_entries);

}  // namespace vantrell::platform
