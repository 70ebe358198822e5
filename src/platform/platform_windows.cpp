// Windows side of the platform layer: wide-character Win32 calls, UTF-8 at the boundary.
#ifdef _WIN32

#include "platform/file_steps.h"
#include "platform/message_text.h"
#include "platform/platform.h"
#include "platform/wide_text.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <limits>
#include <thread>

namespace vantrell::platform {

std::error_code detail::last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

namespace {

using detail::last_error;

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    bool close() {
        const BOOL ok = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok != 0;
    }

private:
    HANDLE handle_;
};

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::error_code write_all(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return last_error();
        bytes = bytes.subspan(written);
    }
    return {};
}

bool is_missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(wide_from_utf8(text)); }

std::string path_to_utf8(const std::filesystem::path& path) {
    // A lone surrogate in a file name has no UTF-8 form; it becomes U+FFFD.
    return utf8_from_wide(path.native(), Surrogates::Replace).value_or(std::string());
}

std::optional<std::filesystem::path> executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        if (buffer.size() >= 32768) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> environment_variable(const char* name) {
    // Read from the process environment block, which also sees changes made after start-up.
    const std::wstring wide_name = wide_from_utf8(name);
    std::wstring value(256, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length =
            ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            break;
        }
        value.resize(length);
    }
    return utf8_from_wide(value, Surrogates::Refuse);
}

bool set_environment_variable(const char* name, const std::optional<std::string>& value) {
    const std::wstring wide_name = wide_from_utf8(name);
    return ::SetEnvironmentVariableW(wide_name.c_str(), value ? wide_from_utf8(*value).c_str() : nullptr) != 0;
}

bool entry_exists(const std::filesystem::path& path) {
    return !path.empty() && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// The volume and file index of an entry, which stay the same whatever name leads to it.
std::optional<BY_HANDLE_FILE_INFORMATION> entry_identity(const std::filesystem::path& path) {
    // No access asked: only the attributes are read. Folders open with backup semantics.
    Handle entry(
        ::CreateFileW(path.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!entry.valid() || !::GetFileInformationByHandle(entry.get(), &info)) return std::nullopt;
    return info;
}

}  // namespace

bool same_entry(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) return false;
    const auto first = entry_identity(a);
    const auto second = first ? entry_identity(b) : std::nullopt;
    return second && first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
           first->nFileIndexHigh == second->nFileIndexHigh && first->nFileIndexLow == second->nFileIndexLow;
}

FileBytes read_file(const std::filesystem::path& path, std::uint64_t max_size) {
    FileBytes result;
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS, so it counts as unreadable.
    Handle file(
        ::CreateFileW(path.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = ::GetLastError();
        result.outcome = is_missing(code) ? ReadOutcome::Missing : ReadOutcome::Unreadable;
        if (result.outcome == ReadOutcome::Unreadable) result.error = {static_cast<int>(code), std::system_category()};
        return result;
    }
    // Only files on disk: not a console, printer port, pipe or other device reached by name.
    LARGE_INTEGER size;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) {
        result.outcome = ReadOutcome::Unreadable;
        return result;
    }
    if (const std::error_code error = detail::injected_fault(FileStep::Read, path)) {
        result.outcome = ReadOutcome::Unreadable;
        result.error = error;
        return result;
    }
    if (static_cast<std::uint64_t>(size.QuadPart) > max_size) {
        result.outcome = ReadOutcome::TooLarge;
        return result;
    }
    // Read straight into the string, which the size (plus one byte, to meet the end) fits: no
    // buffer between them to touch. The size is only a hint (the file may grow while it is read);
    // the limit holds regardless.
    std::string content(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == content.size()) {
            content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(used * 2, max_size) + 1));
        }
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(content.size() - used, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file.get(), content.data() + used, ask, &got, nullptr)) {
            result.outcome = ReadOutcome::Unreadable;
            result.error = last_error();
            return result;
        }
        if (got == 0) break;
        if (got > max_size - used) {
            result.outcome = ReadOutcome::TooLarge;
            return result;
        }
        used += got;
    }
    content.resize(used);
    result.outcome = ReadOutcome::Read;
    result.bytes = std::move(content);
    return result;
}

std::error_code write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return last_error();
    if (auto error = write_all(file.get(), bytes)) return error;
    if (!file.close()) return last_error();
    return {};
}

// ---------------------------------------------------------------------------------------------
// File steps of staged writes

namespace detail {

std::uint64_t current_process_id() { return ::GetCurrentProcessId(); }

bool process_running(std::uint64_t id) {
    if (id == 0 || id > std::numeric_limits<DWORD>::max()) return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;  // exists, but not ours to open
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

CreateResult create_flushed_file(const std::filesystem::path& path, const std::filesystem::path& target,
                                 std::span<const std::uint8_t> bytes, std::error_code& error) {
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file.valid()) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return CreateResult::NameTaken;
        error = {static_cast<int>(code), std::system_category()};
        return CreateResult::Failed;
    }
    error = injected_fault(FileStep::Write, target);
    if (!error) error = write_all(file.get(), bytes);
    if (!error) error = injected_fault(FileStep::Flush, target);
    if (!error && !::FlushFileBuffers(file.get())) error = last_error();
    if (!error && !file.close()) error = last_error();
    return error ? CreateResult::Failed : CreateResult::Written;
}

std::error_code rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A virus scanner or an indexer may hold a file for a moment just after it was written; a
    // program that keeps it open (the running game) still fails after these few tries.
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
        const DWORD code = ::GetLastError();
        const bool held =
            code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        if (!held || attempt == 4) return {static_cast<int>(code), std::system_category()};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::error_code remove_file(const std::filesystem::path& path) {
    if (auto error = injected_fault(FileStep::Remove, path)) return error;
    if (!::DeleteFileW(path.c_str())) return last_error();
    return {};
}

// MOVEFILE_WRITE_THROUGH already waits until each rename is on disk.
std::error_code flush_folder(const std::filesystem::path&) { return {}; }

std::error_code write_set_file(const std::filesystem::path& path, FileStep step, const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes) {
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (!file.valid()) return last_error();
    if (auto error = injected_fault(step, target)) return error;
    if (auto error = write_all(file.get(), bytes)) return error;
    // Windows has no flush of a whole file system short of the volume (which needs an
    // administrator): each file of a set is flushed on its own.
    if (auto error = injected_fault(FileStep::Flush, target)) return error;
    if (!::FlushFileBuffers(file.get())) return last_error();
    if (!file.close()) return last_error();
    return {};
}

// Each file was flushed as it was written, and each rename is written through.
std::error_code flush_file_system(const std::filesystem::path&) { return {}; }

std::error_code flush_names(const std::vector<std::filesystem::path>&, const std::filesystem::path&) { return {}; }

std::error_code make_folder(const std::filesystem::path& path) {
    if (auto error = injected_fault(FileStep::MakeFolder, path)) return error;
    if (!::CreateDirectoryW(path.c_str(), nullptr)) return last_error();
    return {};
}

std::error_code remove_empty_folder(const std::filesystem::path& path) {
    if (auto error = injected_fault(FileStep::Remove, path)) return error;
    if (!::RemoveDirectoryW(path.c_str())) return last_error();
    return {};
}

// Windows cannot exchange two names in one step (and renames no folder over another).
ExchangeResult exchange_folders(const std::filesystem::path&, const std::filesystem::path& b, std::error_code& error) {
    error = injected_fault(FileStep::Exchange, b);
    if (error && error != std::errc::function_not_supported) return ExchangeResult::Failed;
    error.clear();
    return ExchangeResult::Unsupported;
}

std::error_code rename_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (auto error = injected_fault(FileStep::Rename, to)) return error;
    // Without MOVEFILE_REPLACE_EXISTING: a folder is never renamed over anything. A scanner that
    // looks at the files just written may hold the folder for a moment.
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
        const DWORD code = ::GetLastError();
        const bool held =
            code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        if (!held || attempt == 4) return {static_cast<int>(code), std::system_category()};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool held_open_by_another_program(const std::filesystem::path& file) {
    // Asking for delete access with every sharing allowed fails only when another handle denies
    // delete sharing: what stops the folder holding it from being renamed.
    HANDLE probe =
        ::CreateFileW(file.c_str(), DELETE, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

RenameFailure rename_failure(const std::error_code& error) {
    if (error.category() != std::system_category()) return RenameFailure::Other;
    switch (static_cast<DWORD>(error.value())) {
    case ERROR_NOT_SAME_DEVICE: return RenameFailure::OtherDrive;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION: return RenameFailure::Unsupported;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return RenameFailure::InUse;
    default: return RenameFailure::Other;
    }
}

std::optional<std::filesystem::path> runnable_program(const std::filesystem::path& path) {
    for (std::filesystem::path candidate : {path, std::filesystem::path(path.native() + L".exe")}) {
        const DWORD attributes = ::GetFileAttributesW(candidate.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return candidate;
    }
    return std::nullopt;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Lock files

namespace detail {

std::intptr_t open_lock_file(const std::filesystem::path& lock_file, std::error_code& error) {
    // Read access is enough to lock, so an existing lock file in a folder we may not write works.
    HANDLE file = ::CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        file = ::CreateFileW(lock_file.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = last_error();
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(file);
}

LockTry try_lock(std::intptr_t handle, std::error_code& error) {
    OVERLAPPED at{};
    if (::LockFileEx(reinterpret_cast<HANDLE>(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &at)) {
        return LockTry::Locked;
    }
    if (::GetLastError() == ERROR_LOCK_VIOLATION) return LockTry::Held;
    error = last_error();
    return LockTry::Failed;
}

}  // namespace detail

void FileLock::release() {
    if (handle_ == -1) return;
    const auto file = reinterpret_cast<HANDLE>(handle_);
    // Closing the handle alone drops the lock only when the system gets to it, and the next run
    // could still find it held: it is unlocked first.
    if (locked()) {
        OVERLAPPED at{};
        ::UnlockFileEx(file, 0, 1, 0, &at);
    }
    ::CloseHandle(file);
    handle_ = -1;
}

std::error_code start_process(const std::filesystem::path& executable, const std::vector<std::string>& arguments) {
    std::vector<std::wstring> wide_arguments;
    wide_arguments.reserve(arguments.size());
    for (const auto& argument : arguments) wide_arguments.push_back(wide_from_utf8(argument));
    std::wstring command_line = windows_command_line(executable.native(), wide_arguments);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No handles are passed on: the child should not hold our files open.
    if (!::CreateProcessW(executable.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return last_error();
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return {};
}

void write_error_line(std::string_view text) {
    const std::string line = std::string(text) + "\n";
    DWORD written = 0;
    const HANDLE error_output = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error_output != nullptr && error_output != INVALID_HANDLE_VALUE) {
        ::WriteFile(error_output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

void report_fatal_error(std::string_view text, bool dialog) {
    write_error_line(text);
    if (dialog) ::MessageBoxW(nullptr, wide_from_utf8(text).c_str(), L"Vantrell", MB_OK | MB_ICONERROR);
}

std::string error_text(const std::error_code& error) {
    if (error.category() != std::system_category()) return one_line_message(error.message(), error.value());
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr)
        text = utf8_from_wide(std::wstring_view(buffer, length), Surrogates::Replace).value_or(std::string());
    if (buffer != nullptr) ::LocalFree(buffer);
    return one_line_message(std::move(text), error.value());
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8_from_wide(wide[i], Surrogates::Replace).value_or(std::string()));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace vantrell::platform

#endif
